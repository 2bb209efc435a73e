// Taking and restoring the three channel volumes.
#include "display/sound/SoundVolumeSnapshot.h"

namespace vux {

SoundVolumeSnapshot::SoundVolumeSnapshot(Sound& sound) : m_sound(&sound) {
    for (unsigned channel = 0; channel < SoundChannelCount; ++channel) m_volumes[channel] = sound.GetVolume(channel);
}

RefCounterPtr<SoundVolumeSnapshot> SoundVolumeSnapshot::Create(Sound& sound) {
    return RefCounterPtr<SoundVolumeSnapshot>(new SoundVolumeSnapshot(sound));
}

void SoundVolumeSnapshot::Restore() {
    // SetVolume leaves equal channels alone and fires only with hardware.
    for (unsigned channel = 0; channel < SoundChannelCount; ++channel) m_sound->SetVolume(channel, m_volumes[channel]);
}

} // namespace vux
