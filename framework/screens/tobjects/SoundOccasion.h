#pragma once
// vux::SoundOccasion: the start of a sound that an update asks for on every frame of an occasion (a clip's phase, an
// animation's run, a walk, a visit on screen), made once in that occasion.

#include "screens/tobjects/TTavoSound.h"

namespace vux {

// A sound with stop events is counted by its player: it is started whenever it is not playing (its screen's
// deactivation stops it) and plays until it is stopped. A sound without stop events never counts as playing: it is
// fire-and-forget, so the occasion remembers that it sent it and sends it again only in its next occasion.
class SoundOccasion {
public:
    // The sound is not playing, this occasion has not sent it, and its screen is active.
    bool Wants(const TTavoSound& sound) const;
    // Starts the sound when it is wanted.
    void Start(TTavoSound& sound);
    // Notes a start of a wanted sound made elsewhere (through its list's `TTavoSoundList::Play`).
    void Started(const TTavoSound& sound) { m_sent = !sound.IsPlaying(); }
    // Stops the sound (its counted start, if any) and ends the occasion.
    void Stop(TTavoSound& sound);
    // Ends the occasion without stopping the sound.
    void End() { m_sent = false; }

private:
    bool m_sent = false;
};

} // namespace vux
