// Starting, resetting and advancing an arrangement's linear fade in mix-clock frames
#include "music/FadeRamp.h"

namespace Kest {

void cFadeRamp::Start(float lengthMs, bool stopAfter, bool fadeOut, std::int64_t startTime) {
    mFadeOut = fadeOut;
    mStartLevel = mLevel = fadeOut ? 1.0 : 0.0;
    mTargetLevel = fadeOut ? 0.0 : 1.0;
    // A length of zero or less makes the fade instant. Otherwise the rate is one level per length
    // in frames: 500 ms is 22050 frames, a rate of 1/22050.
    mInstant = !(lengthMs > 0.0f);
    mRate = mInstant ? 0.0 : (fadeOut ? -1.0 : 1.0) / (static_cast<double>(lengthMs) * 44.1);
    mStopAfter = stopAfter;
    mStartTime = startTime;
    // The gain is set at once, so a fade-in is silent from the start.
    mGain = static_cast<float>(mLevel * mLevel);
}

void cFadeRamp::Reset() {
    mLevel = mStartLevel = mTargetLevel = 1.0;
    mRate = 0.0;
    mInstant = false;
    mStopAfter = false;
    mStartTime = 0;
    mGain = 1.0f;
}

cFadeRamp::eStep cFadeRamp::Advance(std::uint64_t now) {
    if (!IsRunning() || static_cast<std::int64_t>(now) <= mStartTime) return eStep::kIdle;
    bool ended = mInstant;
    if (!ended) {
        mLevel = static_cast<double>(static_cast<std::int64_t>(now) - mStartTime) * mRate + mStartLevel;
        ended = mFadeOut ? mLevel <= 0.0 : mLevel >= 1.0;
    }
    // On reaching the target the level is clamped to it and the rate, instant flag and start time
    // are cleared. IsRunning then turns false, so kEnded is returned only once.
    if (ended) {
        mLevel = mTargetLevel;
        mRate = 0.0;
        mInstant = false;
        mStartTime = 0;
    }
    mGain = static_cast<float>(mLevel * mLevel);
    return ended ? eStep::kEnded : eStep::kMoving;
}

} // namespace Kest
