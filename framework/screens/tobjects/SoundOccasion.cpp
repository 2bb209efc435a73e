// vux::SoundOccasion: a sound without stop events is sent once per occasion; one with stop events starts whenever
// it is not playing, so again after its screen comes back.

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
