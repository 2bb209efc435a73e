/*
 * Declares the listener of a screen's life events, with empty defaults so a sink overrides only
 * the events it needs, and a relay that is both a sink and an event source. A relay subscribed to
 * several screens hears each of their events and fires the same call on its own sinks, so one
 * subscriber can follow a whole group of screens. The two transition events are only declared
 * here, because their reference argument needs the complete transition class.
 */
#pragma once
// Listener interface of a screen's life events, and the relay that passes them on.

#include "core/EventSource.h"
#include "core/RefCounter.h"

namespace vux {

class Screen;
class ScreenTransition;

class ScreenEventSink {
public:
    virtual ~ScreenEventSink() = default;
    virtual void Shown(Screen* screen, bool again) {
        (void)screen;
        (void)again;
    }
    virtual void Hidden(Screen* screen) { (void)screen; }
    virtual void Opened(Screen* screen) { (void)screen; }
    virtual void Closing(Screen* screen) { (void)screen; }
    virtual void Activated(Screen* screen) { (void)screen; }
    virtual void Deactivated(Screen* screen) { (void)screen; }
    // Defined where the transition is complete; the reference is released on return.
    virtual void TransitionBegan(Screen* screen, RefCounterPtr<ScreenTransition> transition);
    virtual void TransitionEnded(Screen* screen, RefCounterPtr<ScreenTransition> transition);
    // Screen::Replace fires this before the replacement takes over the shown and active state.
    virtual void Replaced(Screen* oldScreen, Screen* replacement) {
        (void)oldScreen;
        (void)replacement;
    }
};

// Re-fires every screen event it receives to its own sinks.
class ScreenEventRelay : public ScreenEventSink, public EventSourceT<ScreenEventSink> {
public:
    void Shown(Screen* screen, bool again) override { FireEvent(&ScreenEventSink::Shown, screen, again); }
    void Hidden(Screen* screen) override { FireEvent(&ScreenEventSink::Hidden, screen); }
    void Opened(Screen* screen) override { FireEvent(&ScreenEventSink::Opened, screen); }
    void Closing(Screen* screen) override { FireEvent(&ScreenEventSink::Closing, screen); }
    void Activated(Screen* screen) override { FireEvent(&ScreenEventSink::Activated, screen); }
    void Deactivated(Screen* screen) override { FireEvent(&ScreenEventSink::Deactivated, screen); }
    void TransitionBegan(Screen* screen, RefCounterPtr<ScreenTransition> transition) override;
    void TransitionEnded(Screen* screen, RefCounterPtr<ScreenTransition> transition) override;
    void Replaced(Screen* oldScreen, Screen* replacement) override {
        FireEvent(&ScreenEventSink::Replaced, oldScreen, replacement);
    }
};

} // namespace vux
