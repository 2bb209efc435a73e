// The transition events of screen sinks and relays, which need the complete transition class.
#include "screens/core/ScreenEventSink.h"

#include "screens/core/ScreenTransition.h"

namespace vux {

void ScreenEventSink::TransitionBegan(Screen* screen, RefCounterPtr<ScreenTransition> transition) {
    (void)screen;
    (void)transition;
}

void ScreenEventSink::TransitionEnded(Screen* screen, RefCounterPtr<ScreenTransition> transition) {
    (void)screen;
    (void)transition;
}

void ScreenEventRelay::TransitionBegan(Screen* screen, RefCounterPtr<ScreenTransition> transition) {
    FireEvent(&ScreenEventSink::TransitionBegan, screen, transition);
}

void ScreenEventRelay::TransitionEnded(Screen* screen, RefCounterPtr<ScreenTransition> transition) {
    FireEvent(&ScreenEventSink::TransitionEnded, screen, transition);
}

} // namespace vux
