#pragma once
// Listener of the sound service, and the volume channels it keeps.

namespace vux {

class Sound;

// The index of a volume channel, also the argument of VolumeChanged.
enum SoundChannel : unsigned {
    SoundChannelSfx = 0,
    SoundChannelEnvironments = 1,
    SoundChannelMusic = 2,
    SoundChannelCount = 3,
};

// Both operations are fired only while sound hardware is available.
class SoundEventSink {
public:
    virtual ~SoundEventSink() = default;
    // The enabled flag changed.
    virtual void StateChanged(Sound& sound) { (void)sound; }
    // One channel's volume changed.
    virtual void VolumeChanged(Sound& sound, unsigned channel) {
        (void)sound;
        (void)channel;
    }
};

} // namespace vux
