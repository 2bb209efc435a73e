// The tutorial's input guards: a mouse filter that passes only the left button, and a keyboard block that turns
// Escape into one event and swallows every other key.
#include "game/screens/tutorial/TutorInputGuards.h"

#include "display/window/KeyboardInput.h"
#include "display/window/MouseOverInfo.h"

namespace Tidewell {

bool TutorMouseInputEventFilter::IsButtonDownPassing(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& event) {
    return event.Button == vux::MouseButtonLeft;
}

bool TutorMouseInputEventFilter::IsButtonUpPassing(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& event) {
    return event.Button == vux::MouseButtonLeft;
}

void TutorKeyboardBlock::KeyDown(vux::KeyboardInput& /*input*/, int code) {
    if (code == vux::KeyCodeEscape) FireEvent(&TutorKeyboardBlockEventSink::EscapePressed);
}

} // namespace Tidewell
