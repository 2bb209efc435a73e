#pragma once
// A silent output consuming 44100 frames a second, its cursor worked out from a clock

#include <cstdint>
#include <functional>
#include <memory>

#include "output/IOutputDevice.h"
#include "output/RingBuffer.h"

namespace Kest {

// Monotonic nanoseconds; replaceable so that tests can step time.
using tOutputClock = std::function<uint64_t()>;
uint64_t SteadyClockNanoseconds();

// A ring consumed in real time by a virtual device: the cursor is worked out
// from the clock whenever it is looked at, so no thread is needed.
class cClockedRingBuffer : public cRingBuffer {
public:
    cClockedRingBuffer(uint32_t bytes, const cWaveFormat& format, tOutputClock clock);

protected:
    void CatchUpLocked() override;
    void OnPlayStateChangedLocked(bool playing) override;

private:
    tOutputClock mClock;
    uint64_t mPlayStart = 0;      // clock time of the last Play
    uint64_t mFramesConsumed = 0; // since the last Play
};

// Plays nothing, but consumes at 44100 frames a second like a real device.
class cNullOutputDevice : public cIOutputDevice {
public:
    explicit cNullOutputDevice(tOutputClock clock = SteadyClockNanoseconds) : mClock(std::move(clock)) {}
    std::unique_ptr<cIRingBuffer> CreateRing(uint32_t bytes, const cWaveFormat& format) override;
    const char* GetName() const override { return "null"; }
    // Underruns of every ring this device made (see cUnderrunCounter).
    const cUnderrunCounter& GetUnderruns() const { return *mUnderruns; }

private:
    tOutputClock mClock;
    std::shared_ptr<cUnderrunCounter> mUnderruns = std::make_shared<cUnderrunCounter>();
};

} // namespace Kest
