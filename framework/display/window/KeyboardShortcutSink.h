#pragma once
// Listener of the program's own shortcuts: hears every key press, and may take a press to itself.

#include "display/window/KeyboardInputEventSink.h"

namespace vux {

class KeyboardShortcutSink : public KeyboardInputEventSink {
public:
    // Asked as the physical key `code` goes down (its pressed flag already set): true when this press belongs to the
    // shortcut alone. The ordinary listeners then hear neither the press, nor its Enter echo, nor its release.
    virtual bool TakesKey(const KeyboardInput& input, int code) const {
        (void)input;
        (void)code;
        return false;
    }
};

} // namespace vux
