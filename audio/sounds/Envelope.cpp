// The envelope's attack, sustain and release steps on its child's volume
#include "sounds/Envelope.h"

#include "base/PropertyKeys.h"
#include "mix/MixClock.h"
#include "sounds/GraphLookup.h"

namespace Kest {

int cEnvelope::Play(int64_t time) {
    if (mEnabled) {
        // Re-playing during attack or sustain changes nothing; during release it starts over.
        if (mChild && mChild->IsPlaying() && (mPhase == kAttack || mPhase == 2 || mPhase == kSustain)) return 0;
        mPhase = kAttack;
        mLevel = 0.0;
        mEffectiveParameters[mControlledKey].SetFloat(0.0f);
        mRate = mAttack <= 0.0 ? 1.0 : 1.0 / mAttack;
        mLastTick = KestMix::MixClockNow();
        if (!mRegistered) RegisterForUpdate();
        // The child starts silent even when the first step comes a pass late.
        ApplyLevel();
    }
    return cSound::Play(time);
}

int cEnvelope::Update() {
    if (!mEnabled) return 0;
    if (!mChild || !mChild->IsPlaying()) {
        mPhase = kIdle;
        mLevel = 1.0;
        return 0;
    }
    if (mPhase == kIdle) mPhase = kAttack;
    const int64_t now = KestMix::MixClockNow();
    const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(mLastTick);
    mLastTick = now;
    const int phase = mPhase;
    mLevel += mRate * elapsed / 44.1;
    if (phase == kAttack && mLevel >= 1.0) {
        mLevel = 1.0;
        mPhase = kSustain;
        mRate = 0.0;
    } else if (phase == kRelease && mLevel <= 0.0) {
        FinishEnvelope();
        return 0;
    }
    // The step that reaches full level is applied too, or sustain would hold the last attack level.
    if (phase == kAttack || phase == kRelease) ApplyLevel();
    return 0;
}

int cEnvelope::UpdateParameter(uint32_t key) {
    if (key != mControlledKey || !mEnabled) return cSound::UpdateParameter(key);
    float value = static_cast<float>(mLevel * mLevel);
    if (const tVariant* own = mParameters.Find(key)) value *= own->GetFloat();
    mEffectiveParameters[key].SetFloat(value);
    return 0;
}

void cEnvelope::ApplyLevel() {
    UpdateParameter(mControlledKey);
    ApplyParameter(mControlledKey);
    if (mChild) mChild->SetParameter(mControlledKey, mEffectiveParameters.GetFloat(mControlledKey, 1.0f), true);
}

int cEnvelope::Stop(int64_t time) {
    if (!mEnabled) return cSound::Stop(time);
    if (mRelease < 20.0) {
        FinishEnvelope();
    } else {
        mRate = -1.0 / mRelease;
        mPhase = kRelease;
    }
    return 0;
}

int cEnvelope::StopNow() { return mEnabled ? Stop(0) : cSound::StopNow(); }

int cEnvelope::Kill() {
    mPhase = kIdle;
    UnregisterFromUpdate();
    const int status = cSound::Kill();
    mLevel = 1.0;
    return status;
}

void cEnvelope::FinishEnvelope() {
    Kill();
    // Full level again, so that a later play of the child is not left silent.
    ApplyLevel();
    mLevel = 1.0;
    mEffectiveParameters[mControlledKey].SetFloat(1.0f);
}

int cEnvelope::HandleParameterChange(uint32_t key, const tVariant& value, bool notify) {
    if (key == Key::kAttack || key == Key::kRelease) {
        const double ms = ValueOrDefault(key, value).GetFloat();
        if (key == Key::kAttack)
            mAttack = ms;
        else
            mRelease = ms;
        if (key == Key::kRelease) return 0;
    } else if (key == Key::kEnabled) {
        if (!IsPlaying())
            mPhase = kIdle;
        else if (mPhase == kRelease)
            FinishEnvelope();
        else {
            mPhase = kSustain;
            mLevel = 1.0;
            mRate = 0.0;
        }
    }
    return cSound::HandleParameterChange(key, value, notify);
}

} // namespace Kest
