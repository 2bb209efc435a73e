// The automation clip: binding points or an event argument, its play state, value and clock
#include "sounds/AutomationClip.h"

#include <iterator>

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "mix/MixClock.h"
#include "mix/MixStatus.h"
#include "sounds/GraphLookup.h"

namespace Kest {

namespace {

// True for the volume key or any send level key; a clip with such a controller has GetValue square
// its value.
bool IsGainKey(uint32_t key) {
    if (key == Key::kVolume) return true;
    for (uint32_t k : Key::kSendLevel)
        if (k == key) return true;
    return false;
}

} // namespace

int cAutomationClip::HandleParameterChange(uint32_t key, const tVariant& value, bool) {
    if (key == Key::kParameterList) {
        // The old binding is dropped first, so a missing or empty name set leaves the clip reading
        // its curve instead.
        mEventParameter = nullptr;
        const cStringSet* names = value.GetStringSet();
        if (names && !names->empty()) mEventParameter = FindPatchByName(HashString(*names->begin()));
    } else if (key == Key::kAutomationPoints) {
        const cFloatMap* points = value.GetFloatMap();
        // Copies only when the map pointer differs from the last one copied, so a resent map keeps
        // mPoints unchanged.
        if (points && points != mPointsSource) {
            mPoints = *points;
            mPointsSource = points;
        }
    } else if (key == Key::kAutomationController) {
        mGainController = IsGainKey(value.GetHash());
    }
    return 0;
}

int cAutomationClip::SetPosition(uint32_t position) {
    mPosition = position;
    return 0;
}

int cAutomationClip::SetArgumentSet(cPropertySet* arguments) {
    mArgumentSet = arguments;
    return 0;
}

void cAutomationClip::SetPoints(const cFloatMap& points) {
    mPoints = points;
    // Points set here have no source, so the next map from a property change is copied even if it
    // was copied before.
    mPointsSource = nullptr;
}

int cAutomationClip::SetPendingPlayPosition(uint32_t position) {
    mPendingPosition = position;
    return 0;
}

int cAutomationClip::GetPendingPlayPosition(uint32_t& position) {
    position = 0;
    return kStatusNotSupported;
}

int cAutomationClip::Play(int64_t time) {
    // kTimeNow maps to 0 and plays at once. A future time leaves mPlaying unchanged and keeps
    // mStartTime for Advance to start on the block that reaches it.
    mStartTime = time == kTimeNow ? 0 : time;
    if (!mPlaying) mPlaying = mStartTime == 0 || mStartTime == KestMix::MixClockNow();
    return 0;
}

int cAutomationClip::Stop(int64_t time) {
    // A future stop is only recorded for Advance; zero or a time already reached kills at once.
    if (time != 0 && time > KestMix::MixClockNow()) {
        mStopTime = time;
        return 0;
    }
    return Kill();
}

int cAutomationClip::CancelPlay() {
    // Only a start still in the future is cancelled; a start already due stays for Advance.
    if (mStartTime > KestMix::MixClockNow()) mStartTime = 0;
    return 0;
}

int cAutomationClip::Kill() {
    mStopTime = 0;
    mPlaying = false;
    return 0;
}

int cAutomationClip::GetOutputLevel(int, float& level, bool) {
    level = 0.0f;
    return kStatusNotSupported;
}

int cAutomationClip::GetState(int& state) {
    state = kStateConstant;
    return 0;
}

int cAutomationClip::Mix(float*, uint32_t, uint32_t& produced, float, uint32_t) {
    produced = 0;
    return kStatusNotSupported;
}

float cAutomationClip::Evaluate(uint32_t position) const {
    // Empty curve reads as 1.0; at or before the first point, or past the last, the end value
    // holds.
    if (mPoints.empty()) return 1.0f;
    auto first = mPoints.begin();
    if (position <= first->first) return first->second;
    auto last = std::prev(mPoints.end());
    if (position > last->first) return last->second;
    // The position lies past the first key here, so lower_bound never returns begin and prev is
    // valid. Example: points {100: 0.0, 200: 1.0}, position 150 gives t = 50 / 100 = 0.5 and value
    // 0.5.
    auto after = mPoints.lower_bound(position);
    auto before = std::prev(after);
    const float a = before->second;
    const float b = after->second;
    if (a == b) return a;
    const double t = static_cast<double>(position - before->first) / static_cast<double>(after->first - before->first);
    return static_cast<float>(a + t * (b - a));
}

int cAutomationClip::GetValue(float& value, uint32_t frames) {
    if (mEventParameter) {
        const uint32_t index = static_cast<uint32_t>(mEventParameter->GetInt(Key::kIndex, 0));
        // Reads the argument at the patch's "Index" (0 when missing); with no argument set the
        // value is 0.
        value = mArgumentSet ? mArgumentSet->GetFloat(index, 0.0f) : 0.0f;
    } else {
        value = Evaluate(mPosition);
    }
    // Squared for gain: 0.5 becomes 0.25.
    if (mGainController) value *= value;
    mCurrentValue = value;
    // Each read moves the clock on by the block, so two reads in one block advance it twice.
    Advance(frames);
    return 0;
}

int cAutomationClip::Advance(uint32_t frames) {
    const int64_t now = KestMix::MixClockNow();
    bool moved = false;
    // A stop due within this block ends play. Example: now 1000, frames 512, stop 1200: 1200 <=
    // 1513, position grows by 199, play ends.
    if (mStopTime != 0 && mStopTime <= now + frames + 1) {
        // A stop time already passed moves nothing back.
        if (mStopTime > now + 1) mPosition += static_cast<uint32_t>(mStopTime - now - 1);
        mStopTime = 0;
        mPlaying = false;
        moved = true;
    }
    if (mStartTime != 0 && mStartTime < now + frames) {
        // A due start jumps to the pending position plus the block.
        mPosition = mPendingPosition + frames;
        mStartTime = 0;
        mPlaying = true;
        moved = true;
    }
    // Plain advance only when neither a stop nor a start moved the position this block.
    if (mPlaying && !moved) mPosition += frames;
    return 0;
}

} // namespace Kest
