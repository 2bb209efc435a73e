// The silent output that consumes its ring in real time from a clock
#include "output/NullOutputDevice.h"

#include <chrono>

namespace Kest {

uint64_t SteadyClockNanoseconds() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

cClockedRingBuffer::cClockedRingBuffer(uint32_t bytes, const cWaveFormat& format, tOutputClock clock)
    : cRingBuffer(bytes, format), mClock(std::move(clock)) {}

void cClockedRingBuffer::OnPlayStateChangedLocked(bool playing) {
    if (playing) {
        mPlayStart = mClock();
        mFramesConsumed = 0;
    }
}

void cClockedRingBuffer::CatchUpLocked() {
    if (!mPlaying) return;
    const uint64_t now = mClock();
    const uint64_t elapsed = now > mPlayStart ? now - mPlayStart : 0;
    const cWaveFormat& format = GetFormat();
    // Whole frames since Play, computed from the total so that rounding never drifts.
    // Split at whole seconds so that the product never overflows 64 bits.
    constexpr uint64_t kNanos = 1000000000u;
    const uint64_t rate = format.mSamplesPerSec;
    const uint64_t frames = elapsed / kNanos * rate + elapsed % kNanos * rate / kNanos;
    if (frames <= mFramesConsumed) return;
    const uint64_t delta = frames - mFramesConsumed;
    mFramesConsumed = frames;
    ConsumeLocked(nullptr, delta * format.mBlockAlign);
}

std::unique_ptr<cIRingBuffer> cNullOutputDevice::CreateRing(uint32_t bytes, const cWaveFormat& format) {
    if (bytes == 0 || format.mBlockAlign == 0 || bytes % format.mBlockAlign != 0) return nullptr;
    auto ring = std::make_unique<cClockedRingBuffer>(bytes, format, mClock);
    ring->SetUnderrunCounter(mUnderruns);
    return ring;
}

} // namespace Kest
