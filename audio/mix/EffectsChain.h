#pragma once
// Insert effects of one bus, run in list order over its stereo block

#include <array>
#include <cstdint>
#include <vector>

#include "mix/IEffectProcessor.h"

namespace KestMix {

// Insert effects of one bus, run in list order over its stereo block.
class cEffectsChain {
public:
    static constexpr int kMaxChannels = 8;

    void SetPlugins(std::vector<KestVst::cIEffectProcessor*> plugins) { mPlugins = std::move(plugins); }
    void AddPlugin(KestVst::cIEffectProcessor* plugin) { mPlugins.push_back(plugin); }
    void Clear() { mPlugins.clear(); }
    bool HasPlugins() const { return !mPlugins.empty(); }
    const std::vector<KestVst::cIEffectProcessor*>& GetPlugins() const { return mPlugins; }

    // The block is interleaved stereo on the 16-bit scale; plug-ins see unit scale.
    void Process(float* buffer, uint32_t bytes);

private:
    std::vector<KestVst::cIEffectProcessor*> mPlugins;
    // Plug-ins may touch up to eight channels, so every one gets a buffer.
    std::array<std::vector<float>, kMaxChannels> mInputs;
    std::array<std::vector<float>, kMaxChannels> mOutputs;
};

} // namespace KestMix
