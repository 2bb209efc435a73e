/*
 * Listens as a keyboard sink and fires as a keyboard source, so listeners attached here receive
 * the same input reference, key code or character unchanged. Unlike the mouse relay, it has no
 * filter.
 */
#pragma once
// Re-fires every keyboard event it receives to its own listeners.

#include "core/EventSource.h"
#include "display/window/KeyboardInputEventSink.h"

namespace vux {

class KeyboardInputEventRelay : public KeyboardInputEventSink, public EventSourceT<KeyboardInputEventSink> {
public:
    void KeyDown(KeyboardInput& input, int code) override { FireEvent(&KeyboardInputEventSink::KeyDown, input, code); }
    void KeyUp(KeyboardInput& input, int code) override { FireEvent(&KeyboardInputEventSink::KeyUp, input, code); }
    void Char(KeyboardInput& input, wchar_t character) override {
        FireEvent(&KeyboardInputEventSink::Char, input, character);
    }
};

} // namespace vux
