#pragma once
// Groups sounds: parameters reach every sound of its "SoundList", with optional mutual exclusion

#include <cstdint>

#include "graph/GraphSound.h"

namespace Kest {

class cMixerChannel;

// Groups sounds: parameters set on a mixer reach every sound of its
// "SoundList", and with "MutualExclusionEnabled" starting one of its channels
// stops the others.
class cMixer : public cSound {
public:
    cMixer() = default;
    ~cMixer() override = default;

    bool IsPlaying() override;
    int SetParameter(std::uint32_t key, float value, bool notify) override;
    int RemoveParameter(std::uint32_t key, bool notify) override;
    int InheritParameters() override;
    int HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) override;

    // Stops every other child at `time` when exclusion is on and `channel` is
    // not the one already current.
    void ExcludeOthers(cMixerChannel* channel, std::int64_t time);

    bool IsExclusive() const { return mExclusive; }
    cMixerChannel* GetCurrentChannel() const { return mCurrentChannel; }

protected:
    bool mExclusive = false;
    cMixerChannel* mCurrentChannel = nullptr;
};

} // namespace Kest
