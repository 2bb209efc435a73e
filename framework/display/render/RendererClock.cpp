// vux::RendererClock: pausing and resuming.

#include "display/render/RendererClock.h"

namespace vux {

void RendererClock::Pause() {
    ++PauseCount;
    Delta = 0.0f;
    SkipNextFrame = 1;
}

void RendererClock::Resume() {
    if (PauseCount > 0) --PauseCount;
}

} // namespace vux
