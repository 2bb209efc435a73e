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
    // Decided anew for each press, an auto-repeat too: Enter held on after Alt's release is Enter again.
    const bool taken = IsTakenByShortcut(code);
    m_taken[code] = taken;
    FireKeyDown(code, taken);
    if (IsEnterCode(code)) FireKeyDown(KeyCodeEnter, taken);
}

bool KeyboardInput::IsTakenByShortcut(int code) const {
    for (const KeyboardShortcutSink* shortcut : m_shortcuts.GetSinkEntries())
        if (shortcut != nullptr && shortcut->TakesKey(*this, code)) return true;
    return false;
}

void KeyboardInput::FireKeyDown(int code, bool taken) {
    if (!taken) FireEvent(&KeyboardInputEventSink::KeyDown, *this, code);
    m_shortcuts.FireEvent(&KeyboardInputEventSink::KeyDown, *this, code);
}

void KeyboardInput::OnKeyUp(int code) {
    // A key-up for a key we never saw go down (pressed before the focus came) is dropped.
    if (!Enabled || !IsPhysicalCode(code) || !Pressed[code]) return;
    ReleaseKey(code);
}

void KeyboardInput::ReleaseKey(int code) {
    Pressed[code] = false;
    // The listeners that never heard the press hear no release either.
    if (m_taken[code]) {
        m_taken[code] = false;
        return;
    }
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
