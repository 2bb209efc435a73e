// Keyboard state and event firing, with the virtual Enter echo.
#include "display/window/KeyboardInput.h"

namespace vux {
namespace {

bool IsPhysicalCode(int code) { return code >= 0 && code < KeyCodeCount; }

bool IsEnterCode(int code) { return code == KeyCodeEnterMain || code == KeyCodeEnterKeypad; }

} // namespace

KeyboardInput::KeyboardInput() { AddEventSink(&m_relay); }

KeyboardInput::~KeyboardInput() { RemoveEventSink(&m_relay); }

bool KeyboardInput::IsPressed(int code) const {
    if (code == KeyCodeEnter) return Pressed[KeyCodeEnterMain] || Pressed[KeyCodeEnterKeypad];
    return IsPhysicalCode(code) && Pressed[code];
}

void KeyboardInput::OnKeyDown(int code) {
    if (!Enabled || !IsPhysicalCode(code)) return;
    Pressed[code] = true;
    FireKeyDown(code);
    if (IsEnterCode(code)) FireKeyDown(KeyCodeEnter);
}

void KeyboardInput::FireKeyDown(int code) {
    FireEvent(&KeyboardInputEventSink::KeyDown, *this, code);
    m_shortcuts.FireEvent(&KeyboardInputEventSink::KeyDown, *this, code);
}

void KeyboardInput::OnKeyUp(int code) {
    // A key-up for a key we never saw go down (pressed before the focus came) is dropped.
    if (!Enabled || !IsPhysicalCode(code) || !Pressed[code]) return;
    ReleaseKey(code);
}

void KeyboardInput::ReleaseKey(int code) {
    Pressed[code] = false;
    FireEvent(&KeyboardInputEventSink::KeyUp, *this, code);
    if (IsEnterCode(code)) FireEvent(&KeyboardInputEventSink::KeyUp, *this, static_cast<int>(KeyCodeEnter));
}

void KeyboardInput::OnChar(wchar_t character) { FireEvent(&KeyboardInputEventSink::Char, *this, character); }

void KeyboardInput::ReleaseAllKeys() {
    for (int code = 0; code < KeyCodeCount; ++code) {
        if (Pressed[code]) ReleaseKey(code);
    }
}

} // namespace vux
