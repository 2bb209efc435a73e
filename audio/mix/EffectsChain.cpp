// Running a bus's insert effects over its stereo block, converting to and from unit scale
#include "mix/EffectsChain.h"

#include <algorithm>
#include <utility>

namespace KestMix {

void cEffectsChain::Process(float* buffer, uint32_t bytes) {
    if (mPlugins.empty()) return;
    const uint32_t frames = bytes / 8;
    if (frames == 0) return;
    for (size_t c = 0; c < kMaxChannels; ++c) {
        // Only grows: steady-state blocks allocate nothing.
        if (mInputs[c].size() < frames) mInputs[c].resize(frames);
        if (mOutputs[c].size() < frames) mOutputs[c].resize(frames);
        std::fill(mInputs[c].begin(), mInputs[c].begin() + frames, 0.0f);
        std::fill(mOutputs[c].begin(), mOutputs[c].begin() + frames, 0.0f);
    }
    constexpr float kToUnit = 1.0f / 32768.0f;
    for (uint32_t f = 0; f < frames; ++f) {
        mInputs[0][f] = buffer[2 * f] * kToUnit;
        mInputs[1][f] = buffer[2 * f + 1] * kToUnit;
    }
    float* in[kMaxChannels];
    float* out[kMaxChannels];
    for (size_t c = 0; c < kMaxChannels; ++c) {
        in[c] = mInputs[c].data();
        out[c] = mOutputs[c].data();
    }
    for (KestVst::cIEffectProcessor* plugin : mPlugins) {
        plugin->Process(in, out, static_cast<int32_t>(frames));
        for (size_t c = 0; c < kMaxChannels; ++c) std::swap(in[c], out[c]);
    }
    // After the last swap the final output sits in `in`.
    for (uint32_t f = 0; f < frames; ++f) {
        buffer[2 * f] = in[0][f] * 32768.0f;
        buffer[2 * f + 1] = in[1][f] * 32768.0f;
    }
}

} // namespace KestMix
