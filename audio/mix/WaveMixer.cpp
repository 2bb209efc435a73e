// Summing a mixer's sources by state, in the order they were added, and its start listeners
#include "mix/WaveMixer.h"

#include <algorithm>
#include <cstring>

#include "mix/MixClock.h"
#include "mix/MixStatus.h"

namespace KestMix {

namespace {
// Removes every copy of item, not just the first, and reports whether any copy was present.
template <class T>
bool EraseAll(std::vector<T*>& list, T* item) {
    auto it = std::remove(list.begin(), list.end(), item);
    const bool found = it != list.end();
    list.erase(it, list.end());
    return found;
}
} // namespace

cWaveMixer::cWaveMixer(const Kest::cWaveFormat& format, bool advancesClock)
    : cWaveFormatHolder(format), mAdvancesClock(advancesClock) {}

// The constant and signal lists are rebuilt from mSources on each call. Sources in any other state
// go into neither list, so they are neither mixed nor multiplied in.
int cWaveMixer::Prepare() {
    mConstantSources.clear();
    mSignalSources.clear();
    for (cIWaveSource* source : mSources) {
        source->Prepare();
        int state = kStateIdle;
        source->GetState(state);
        if (state == kStateConstant)
            mConstantSources.push_back(source);
        else if (state == kStateSignal)
            mSignalSources.push_back(source);
        // The mixer's state becomes the numerically largest state seen. A mixer with effect
        // plugins is then forced to signal, whatever its sources report.
        mState = std::max(mState, state);
    }
    if (mEffectsChain.HasPlugins()) mState = kStateSignal;
    return Kest::kStatusOk;
}

int cWaveMixer::GetState(int& state) {
    state = mState;
    return Kest::kStatusOk;
}

void cWaveMixer::MixSignalSources(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) {
    produced = 0;
    if (mSignalSources.empty()) return;
    mMixCopy.assign(mSignalSources.begin(), mSignalSources.end());
    // Only the first source may write over the block (see Mix).
    uint32_t sourceFlags = flags;
    for (cIWaveSource* source : mMixCopy) {
        uint32_t made = 0;
        source->Mix(buffer, bytes, made, gain, sourceFlags);
        sourceFlags &= ~kMixOverwrite;
        // produced is the largest count reported by any source, not their sum.
        produced = std::max(produced, made);
    }
}

int cWaveMixer::Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) {
    // A rate of 1000 or less is treated as a control signal. The buffer is filled with the product
    // of the constant sources, and the signal sources are then added on top. For example, the
    // control format's block align of 4 turns 400 bytes into 100 frames.
    if (mFormat.mSamplesPerSec <= 1000) {
        float value = 1.0f;
        const uint32_t frames = mFormat.mBlockAlign ? bytes / mFormat.mBlockAlign : 0;
        GetValue(value, frames);
        std::fill(buffer, buffer + bytes / 4, value);
    } else if (!mSignalSources.empty() && mSignalSources.front()->CanOverwrite()) {
        // The first source writes the block itself: one pass less over memory.
        MixSignalSources(buffer, bytes, produced, gain, flags | kMixOverwrite);
        // The early return skips the clearing and the second mixing pass, because the first source
        // has already covered the whole block.
        return Kest::kStatusOk;
    } else {
        std::memset(buffer, 0, bytes);
    }
    MixSignalSources(buffer, bytes, produced, gain, flags & ~kMixOverwrite);
    return Kest::kStatusOk;
}

int cWaveMixer::GetValue(float& value, uint32_t frames) {
    // With no constant sources, the value is 1. A source whose GetValue fails is skipped rather
    // than zeroing the product.
    float product = 1.0f;
    for (cIWaveSource* source : mConstantSources) {
        float v = 0.0f;
        if (source->GetValue(v, frames) == Kest::kStatusOk) product *= v;
    }
    mConstantValue = product;
    value = product;
    return Kest::kStatusOk;
}

int cWaveMixer::Advance(uint32_t frames) {
    // Only a mixer built with advancesClock moves the global clock. No call is passed on to the
    // sources.
    if (mAdvancesClock) AdvanceMixClock(frames);
    return Kest::kStatusOk;
}

int cWaveMixer::AddSource(cIWaveSource* source) {
    // Duplicates are rejected. A new source is mixed only after the next Prepare sorts it into a
    // list.
    if (HasSource(source)) return Kest::kStatusAlreadyPresent;
    mSources.push_back(source);
    return Kest::kStatusOk;
}

int cWaveMixer::RemoveSource(cIWaveSource* source) {
    // The source is also removed from both sorted lists, so it stops being used without waiting
    // for Prepare. The result depends only on whether it was in mSources.
    const bool found = EraseAll(mSources, source);
    EraseAll(mConstantSources, source);
    EraseAll(mSignalSources, source);
    return found ? Kest::kStatusOk : Kest::kStatusNotFound;
}

bool cWaveMixer::HasSource(cIWaveSource* source) const {
    return std::find(mSources.begin(), mSources.end(), source) != mSources.end();
}

int cWaveMixer::AddMixNotify(Kest::cIMixNotify* listener) {
    if (std::find(mMixNotify.begin(), mMixNotify.end(), listener) != mMixNotify.end())
        return Kest::kStatusAlreadyPresent;
    mMixNotify.push_back(listener);
    return Kest::kStatusOk;
}

int cWaveMixer::RemoveMixNotify(Kest::cIMixNotify* listener) {
    return EraseAll(mMixNotify, listener) ? Kest::kStatusOk : Kest::kStatusNotFound;
}

int cWaveMixer::AddPassiveListener(Kest::cIMixNotify* listener) {
    if (std::find(mPassiveListeners.begin(), mPassiveListeners.end(), listener) != mPassiveListeners.end())
        return Kest::kStatusAlreadyPresent;
    mPassiveListeners.push_back(listener);
    return Kest::kStatusOk;
}

int cWaveMixer::RemovePassiveListener(Kest::cIMixNotify* listener) {
    return EraseAll(mPassiveListeners, listener) ? Kest::kStatusOk : Kest::kStatusNotFound;
}

void cWaveMixer::NotifyMixStart(uint64_t startTime) {
    // Listeners are called in the order they were added. The passive set is not called here.
    for (Kest::cIMixNotify* listener : mMixNotify) listener->OnMixStart(startTime);
}

} // namespace KestMix
