// vux::SoundOccasion: one start per occasion, whether or not the sound has stop events.

#include "screens/tobjects/SoundOccasion.h"

#include "screens/core/Screen.h"

namespace vux {

bool SoundOccasion::Wants(const TTavoSound& sound) const {
    return !sound.IsPlaying() && !m_sent && sound.GetOwner() != nullptr && sound.GetOwner()->IsActive();
}

void SoundOccasion::Start(TTavoSound& sound) {
    if (!Wants(sound)) return;
    sound.Start();
    Started(sound);
}

void SoundOccasion::Stop(TTavoSound& sound) {
    sound.Stop();
    End();
}

} // namespace vux
