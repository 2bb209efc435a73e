#pragma once
// The window's keyboard: which keys are held, and their events.

#include "core/EventSource.h"
#include "display/window/KeyboardInputEventRelay.h"
#include "display/window/KeyboardInputEventSink.h"
#include "display/window/KeyboardShortcutSink.h"

namespace vux {

// Codes of the keys that others look at by name.
enum KeyCode : int {
    KeyCodeEscape = 0,
    KeyCodeF5 = 5,
    KeyCodeW = 25,
    KeyCodeA = 37,
    KeyCodeS = 38,
    KeyCodeD = 39,
    KeyCodeEnterMain = 48,
    KeyCodeN = 54,
    KeyCodeM = 55,
    KeyCodeShift = 59,
    KeyCodeCtrl = 60,
    KeyCodeAlt = 61,
    KeyCodeSpace = 63,
    KeyCodeLeft = 72,
    KeyCodeRight = 73,
    KeyCodeUp = 74,
    KeyCodeDown = 75,
    KeyCodeEnterKeypad = 89,
    // Physical keys are 0 .. KeyCodeCount - 1.
    KeyCodeCount = 92,
    // Either Enter key; fired after the physical Enter's own event.
    KeyCodeEnter = 93,
};

// Its own source fires to the relay first; ordinary listeners subscribe to
// the relay (GetRelay), and so do screens' own relays.
class KeyboardInput : public EventSourceT<KeyboardInputEventSink> {
public:
    KeyboardInput();
    ~KeyboardInput();
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    // False while the window has no keyboard focus: key events are dropped.
    bool Enabled = true;
    // One per physical key code; read directly by callers.
    bool Pressed[KeyCodeCount] = {};

    // Code 93 counts as pressed while either Enter key is.
    bool IsPressed(int code) const;

    void OnKeyDown(int code);
    void OnKeyUp(int code);
    void OnChar(wchar_t character);
    // Key-up for every held key, in ascending code order.
    void ReleaseAllKeys();

    KeyboardInputEventRelay& GetRelay() { return m_relay; }
    // The program's own shortcuts (the window-mode switch, the debug reload) hear every key press after the
    // ordinary listeners, also while one receiver holds the keyboard to itself. A press a shortcut takes
    // (KeyboardShortcutSink::TakesKey) is theirs alone: Alt+Enter switches the window mode and is no Enter.
    EventSourceT<KeyboardShortcutSink>& GetShortcuts() { return m_shortcuts; }

private:
    void ReleaseKey(int code);
    void FireKeyDown(int code, bool taken);
    bool IsTakenByShortcut(int code) const;

    KeyboardInputEventRelay m_relay;
    EventSourceT<KeyboardShortcutSink> m_shortcuts;
    // Per physical key: its present press was taken by a shortcut, so its release is withheld too.
    bool m_taken[KeyCodeCount] = {};
};

} // namespace vux
