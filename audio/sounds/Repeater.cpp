// The repeater: reading its counts and intervals, and scheduling the child's next play
#include "sounds/Repeater.h"

#include <cstdlib>

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "output/CriticalSection.h"
#include "sounds/GraphLookup.h"
#include "sounds/RandomNumbers.h"
#include "sounds/WallClock.h"

namespace Kest {

int cRepeater::HandleParameterChange(uint32_t key, const tVariant& value, bool notify) {
    const tVariant& v = ValueOrDefault(key, value);
    if (key == Key::kIntervalMin) {
        mIntervalMin = v.GetInt();
        // Only a raised minimum drags the maximum along. A maximum set below the minimum stays
        // below it, and ScheduleNext then sees no span.
        if (mIntervalMax < mIntervalMin) mIntervalMax = mIntervalMin;
    } else if (key == Key::kIntervalMax) {
        mIntervalMax = v.GetInt();
    } else if (key == Key::kRepeatsMin) {
        mRepeatsMin = v.GetInt();
    } else if (key == Key::kRepeatsMax) {
        mRepeatsMax = v.GetInt();
    } else if (key == Key::kImmediate) {
        mImmediate = v.GetBool();
    } else if (key == Key::kInfinite) {
        mInfinite = v.GetBool();
    } else if (key == Key::kRandomRepeats) {
        mRandomRepeats = v.GetBool();
    } else if (key == Key::kRandomInterval) {
        mRandomInterval = v.GetBool();
    } else {
        return cSound::HandleParameterChange(key, value, notify);
    }
    return 0;
}

void cRepeater::ScheduleNext() {
    mLastTickTime = GetWallClockMilliseconds();
    // A negative minimum counts as zero.
    mInterval = static_cast<uint32_t>(mIntervalMin < 0 ? 0 : mIntervalMin);
    const int64_t d = static_cast<int64_t>(mIntervalMax) - mIntervalMin;
    // The modulo gives 0 to d-1, so the maximum itself is never reached. For min 100 and max 500
    // the pause is 100 to 499 ms.
    if (mRandomInterval && d > 0) mInterval += RandomNumber() % static_cast<uint32_t>(d);
}

int cRepeater::Play(int64_t time) {
    if (!mEnabled) return cSound::Play(time);
    mRepeatsLeft = static_cast<uint32_t>(mRepeatsMin < 0 ? 0 : mRepeatsMin);
    // The absolute value lets a maximum below the minimum still widen the count. For min 3 and max
    // 1, d is 2 and the repeats are 3 or 4.
    const int64_t d = std::llabs(static_cast<int64_t>(mRepeatsMax) - mRepeatsMin);
    if (mRandomRepeats && d != 0) mRepeatsLeft += RandomNumber() % static_cast<uint32_t>(d);
    // "Immediate" waits one interval before the first play.
    if (mImmediate) {
        ScheduleNext();
    } else {
        // A zero interval makes the next Update play the child at once.
        mInterval = 0;
        mLastTickTime = GetWallClockMilliseconds();
    }
    if (!mRegistered) RegisterForUpdate();
    mActive = true;
    return 0;
}

int cRepeater::Update() {
    const uint32_t now = GetWallClockMilliseconds();
    // Unsigned subtraction survives the clock wrapping. A last tick of 0xFFFFFFF0 and a now of
    // 0x10 give 32.
    const uint32_t elapsed = now - mLastTickTime;
    // The tick is taken even while inactive, so a later play never sees a stale gap.
    mLastTickTime = now;
    if (!mActive) return 0;
    if (mRepeatsLeft == 0) {
        // After the last repeat, it waits for the child to finish before stopping, which also
        // unregisters it.
        if (!mChild || !mChild->IsPlaying()) Stop(0);
        return 0;
    }
    // The pause is used up in slices of elapsed time between updates.
    if (elapsed < mInterval) {
        mInterval -= elapsed;
        return 0;
    }
    cAutoCriticalSection lock(GetAudioLock());
    // An infinite repeater never counts down, so it only ends through Stop.
    if (!mInfinite) --mRepeatsLeft;
    // A child still sounding is not restarted, yet the repeat is still spent.
    if (mChild && !mChild->IsPlaying()) mChild->Play(kTimeNow);
    ScheduleNext();
    return 0;
}

int cRepeater::Stop(int64_t time) {
    UnregisterFromUpdate();
    if (mChild) mChild->Stop(time);
    mActive = false;
    return 0;
}

// It counts as playing during pauses, and also while a stopped repeater's child still sounds.
bool cRepeater::IsPlaying() { return mActive || (mChild && mChild->IsPlaying()); }

} // namespace Kest
