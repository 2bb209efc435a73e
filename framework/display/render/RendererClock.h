#pragma once
// vux::RendererClock: time that advances once per frame presented to the window.

#include <cstdint>

#include "core/RefCounter.h"

namespace vux {

class RendererClock : public virtual RefCounter {
public:
    // Pausing also skips the first presented frame after the last resume.
    void Pause();
    void Resume();
    bool IsPaused() const { return PauseCount > 0; }

    float Time = 0.0f;
    float Delta = 0.0f;
    std::int32_t PauseCount = 0;
    // A new clock never advances at the first presented frame after its creation.
    std::uint8_t SkipNextFrame = 1;
};

} // namespace vux
