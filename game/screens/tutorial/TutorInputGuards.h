#pragma once
// The tutorial's input guards: a mouse filter that passes only the left button, and a keyboard block that turns
// Escape into one event and swallows every other key.

#include "core/EventSource.h"
#include "display/window/KeyboardInputEventSink.h"
#include "display/window/MouseInputEventFilter.h"

namespace Tidewell {

class TutorMouseInputEventFilter : public vux::MouseInputEventFilter {
public:
    bool IsPassing() override { return true; }
    bool IsButtonDownPassing(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    bool IsButtonUpPassing(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
};

class TutorKeyboardBlockEventSink {
public:
    virtual ~TutorKeyboardBlockEventSink() = default;
    virtual void EscapePressed() = 0;
};

// Made the keyboard's only receiver by a lesson that blocks the keys.
class TutorKeyboardBlock : public vux::KeyboardInputEventSink, public vux::EventSourceT<TutorKeyboardBlockEventSink> {
public:
    void KeyDown(vux::KeyboardInput& input, int code) override;
};

} // namespace Tidewell
