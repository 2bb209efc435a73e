#pragma once
// A copy of the three volumes that a settings dialogue can put back.

#include <array>

#include "core/RefCounter.h"
#include "display/sound/Sound.h"

namespace vux {

class SoundVolumeSnapshot : public virtual RefCounter {
public:
    static RefCounterPtr<SoundVolumeSnapshot> Create(Sound& sound);

    // Channel by channel, lowest first; only differing channels are set and
    // notified, as SetVolume does.
    void Restore();

    float GetVolume(unsigned channel) const { return channel < SoundChannelCount ? m_volumes[channel] : 0.0f; }

private:
    explicit SoundVolumeSnapshot(Sound& sound);

    Sound* m_sound;
    std::array<float, SoundChannelCount> m_volumes{};
};

} // namespace vux
