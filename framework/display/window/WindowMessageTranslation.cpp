// Keyboard and mouse translation of window messages.
#include "display/window/WindowMessageTranslation.h"

#include "display/window/KeyTable.h"

namespace vux::impl {
namespace {

// Control characters (C0, DEL and C1) are never typed text.
bool IsControlCharacter(char32_t character) { return character <= 0x1F || (character >= 0x7F && character <= 0x9F); }

// Mouse messages can arrive while MouseInput still counts the pointer as outside. This makes the
// enter happen first, from the message's own button bits and point, because OnMove and the button
// handlers ignore everything while outside.
void EnsureInside(const WindowMessage& message, MouseInput& mouse) {
    if (mouse.Inside) return;
    // Bits 1, 2 and 4 map to indexes 0, 1 and 2: ButtonStates 5 gives {true, false, true}.
    const bool buttons[MouseButtonCount] = {(message.ButtonStates & MouseStateLeft) != 0,
                                            (message.ButtonStates & MouseStateMiddle) != 0,
                                            (message.ButtonStates & MouseStateRight) != 0};
    mouse.OnEnter(buttons, message.X, message.Y);
}

} // namespace

bool TranslateKeyboardMessage(const WindowMessage& message, KeyboardInput& keyboard) {
    switch (message.Kind) {
    case WindowMessageKind::SetFocus:
        keyboard.Enabled = true;
        break;
    case WindowMessageKind::KillFocus:
        // Keys held when focus is lost would otherwise never get their release, so all are
        // released before input is disabled. A repeated KillFocus does nothing.
        if (keyboard.Enabled) {
            keyboard.ReleaseAllKeys();
            keyboard.Enabled = false;
        }
        break;
    case WindowMessageKind::KeyDown:
        // Auto-repeats are passed on like the first press.
        if (const int code = LookUpKeyCode(message.Scancode); code >= 0) keyboard.OnKeyDown(code);
        break;
    case WindowMessageKind::KeyUp:
        if (const int code = LookUpKeyCode(message.Scancode); code >= 0) keyboard.OnKeyUp(code);
        break;
    case WindowMessageKind::Char:
        // Characters are dropped while the keyboard is disabled, and also when they are control
        // codes such as 0x08 or 0x7F.
        if (keyboard.Enabled && !IsControlCharacter(message.Character))
            keyboard.OnChar(static_cast<wchar_t>(message.Character));
        break;
    default:
        break;
    }
    return false;
}

bool TranslateMouseMessage(const WindowMessage& message, MouseInput& mouse, bool& leaveTracking) {
    switch (message.Kind) {
    case WindowMessageKind::MouseMove:
        // The system reports leaving without being asked; the flag only
        // keeps the bookkeeping of when a leave is expected.
        leaveTracking = true;
        EnsureInside(message, mouse);
        mouse.OnMove(message.X, message.Y);
        break;
    case WindowMessageKind::MouseButtonDown:
        // A click that comes before any move still gets an enter first, so it is not lost to
        // OnButtonDown's Inside check.
        EnsureInside(message, mouse);
        mouse.OnButtonDown(message.Button);
        break;
    case WindowMessageKind::MouseButtonUp:
        EnsureInside(message, mouse);
        mouse.OnButtonUp(message.Button);
        break;
    case WindowMessageKind::MouseLeave:
        leaveTracking = false;
        // Button states are kept through the leave; the next OnEnter reconciles them against the
        // message's real states.
        mouse.OnLeave();
        break;
    default:
        break;
    }
    return false;
}

} // namespace vux::impl
