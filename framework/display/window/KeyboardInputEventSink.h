#pragma once
// Listener interface of keyboard events: key down, key up, typed character.

namespace vux {

class KeyboardInput;

// Key codes are the layout-independent codes 0..91 of the key table, and
// KeyCodeEnter (93) for either Enter key.
class KeyboardInputEventSink {
public:
    virtual ~KeyboardInputEventSink() = default;

    virtual void KeyDown(KeyboardInput& input, int code) {
        (void)input;
        (void)code;
    }
    virtual void KeyUp(KeyboardInput& input, int code) {
        (void)input;
        (void)code;
    }
    virtual void Char(KeyboardInput& input, wchar_t character) {
        (void)input;
        (void)character;
    }
};

} // namespace vux
