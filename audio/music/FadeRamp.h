#pragma once
// The linear volume ramp of an arrangement, fading in or out and applied as its square

#include <cstdint>

namespace Kest {

// The linear volume ramp of an arrangement: a level from 1 to 0 (out) or 0 to
// 1 (in), counted in mix-clock frames from a start time at 44.1 frames per
// millisecond, applied as its square.
class cFadeRamp {
public:
    enum class eStep { kIdle, kMoving, kEnded };

    void Start(float lengthMs, bool stopAfter, bool fadeOut, std::int64_t startTime);
    // Back to full level with no fade running.
    void Reset();
    // Moves the level to the mix time `now`; kEnded once, when the target is reached.
    eStep Advance(std::uint64_t now);

    bool IsRunning() const { return mRate != 0.0 || mInstant; }
    bool StopAfter() const { return mStopAfter; }
    bool IsFadeOut() const { return mFadeOut; }
    double Level() const { return mLevel; }
    double Rate() const { return mRate; }
    float Gain() const { return mGain; }
    std::int64_t StartTime() const { return mStartTime; }

private:
    std::int64_t mStartTime = 0;
    double mStartLevel = 1.0;
    double mTargetLevel = 1.0;
    bool mFadeOut = false;
    double mLevel = 1.0;
    float mGain = 1.0f;
    double mRate = 0.0;
    bool mStopAfter = false;
    // A fade of no length: it ends at its first step instead of using an infinite rate.
    bool mInstant = false;
};

} // namespace Kest
