#pragma once
// The window's mouse: inside or not, position, buttons, and their events.

#include "core/EventSource.h"
#include "display/window/MouseInputEventRelay.h"
#include "display/window/MouseInputEventSink.h"
#include "display/window/MouseOverInfo.h"

namespace vux {

// Its own source fires to the relay first. Ordinary listeners subscribe to
// the relay (GetRelay); one that must see every event whatever the relay's
// filter says (the cursor) subscribes to the input itself.
class MouseInput : public EventSourceT<MouseInputEventSink> {
public:
    MouseInput();
    ~MouseInput();
    MouseInput(const MouseInput&) = delete;
    MouseInput& operator=(const MouseInput&) = delete;

    bool Inside = false;
    // Last position in client-area pixels, and its last change.
    MousePoint Position;
    MousePoint Delta;
    // Left, middle, right; kept while outside, reconciled on the next enter.
    bool Buttons[MouseButtonCount] = {};

    // `buttons` are the real states at the moment of entering.
    void OnEnter(const bool (&buttons)[MouseButtonCount], int x, int y);
    void OnMove(int x, int y);
    void OnButtonDown(int button);
    void OnButtonUp(int button);
    void OnLeave();

    // The greatest stamp claimed at the point by the listeners.
    DrawStamp QueryMouseOver(const MousePoint& point);

    MouseInputEventRelay& GetRelay() { return m_relay; }

private:
    MouseOverInfo Query(const MousePoint& point);
    void SetPosition(int x, int y);

    MouseInputEventRelay m_relay;
};

} // namespace vux
