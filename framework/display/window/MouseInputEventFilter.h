#pragma once
// Decides which mouse events a relay lets through.

#include "display/window/MouseOverInfo.h"

namespace vux {

class MouseInput;

// Every test answers IsPassing unless a subclass decides otherwise, so a
// filter that refuses in IsPassing silences the relay completely.
class MouseInputEventFilter {
public:
    virtual ~MouseInputEventFilter() = default;

    virtual bool IsPassing() { return true; }
    virtual bool IsButtonDownPassing(MouseInput& input, const MouseButtonEvent& event) {
        (void)input;
        (void)event;
        return IsPassing();
    }
    virtual bool IsButtonUpPassing(MouseInput& input, const MouseButtonEvent& event) {
        (void)input;
        (void)event;
        return IsPassing();
    }
    virtual bool IsMovePassing(MouseInput& input, const MouseOverInfo& info) {
        (void)input;
        (void)info;
        return IsPassing();
    }
    virtual bool IsEnterPassing(MouseInput& input, const MouseOverInfo& info) {
        (void)input;
        (void)info;
        return IsPassing();
    }
    virtual bool IsLeavePassing(MouseInput& input) {
        (void)input;
        return IsPassing();
    }
    virtual bool IsMouseOverQueryPassing(MouseInput& input, MouseOverInfo& info) {
        (void)input;
        (void)info;
        return IsPassing();
    }
};

} // namespace vux
