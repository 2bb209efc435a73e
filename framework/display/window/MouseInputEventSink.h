#pragma once
// Listener interface of mouse events, with the mouse-over query.

#include "display/window/MouseOverInfo.h"

namespace vux {

class MouseInput;

class MouseInputEventSink {
public:
    virtual ~MouseInputEventSink() = default;

    virtual void ButtonDown(MouseInput& input, const MouseButtonEvent& event) {
        (void)input;
        (void)event;
    }
    virtual void ButtonUp(MouseInput& input, const MouseButtonEvent& event) {
        (void)input;
        (void)event;
    }
    virtual void Move(MouseInput& input, const MouseOverInfo& info) {
        (void)input;
        (void)info;
    }
    virtual void Enter(MouseInput& input, const MouseOverInfo& info) {
        (void)input;
        (void)info;
    }
    virtual void Leave(MouseInput& input) { (void)input; }
    // Fired before every mouse event: whoever drew something under the
    // point claims it with that thing's draw stamp (MouseOverInfo::Claim).
    virtual void MouseOverQuery(MouseInput& input, MouseOverInfo& info) {
        (void)input;
        (void)info;
    }
};

} // namespace vux
