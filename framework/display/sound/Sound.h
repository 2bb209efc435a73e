#pragma once
// Whether the program can and may make sound, and the three channel volumes.

#include <array>

#include "core/EventSource.h"
#include "core/FrameworkSingleton.h"
#include "display/sound/SoundEventSink.h"

namespace vux {

// Answers whether a sound output can be opened; keeps nothing open.
using SoundHardwareProbe = bool (*)();

class Sound : public FrameworkSingleton, public EventSourceT<SoundEventSink> {
public:
    // Created on first use; the hardware is probed then, once.
    static Sound& Instance();

    // The probe that the next created instance runs; null restores the
    // default, ProbeChosenOutput.
    static void SetHardwareProbe(SoundHardwareProbe probe);
    // Whether the output that TAVO_AUDIO_OUTPUT chooses for the audio runtime
    // works: a WAV recording with a path and the silent sink (chosen, or the
    // default of headless runs) always do; any other choice needs the SDL output.
    static bool ProbeChosenOutput();
    // Opens and closes the default SDL audio output.
    static bool ProbeSdlAudioOutput();

    bool IsHardwareAvailable() const { return m_hardwareAvailable; }
    bool IsEnabled() const { return m_enabled; }
    // Fires StateChanged on a change, with hardware only.
    void SetEnabled(bool enabled);

    // 0 for an index that is not a channel.
    float GetVolume(unsigned channel) const;
    // Stores a different value (exact comparison) and fires VolumeChanged
    // with hardware only. Values are not clamped.
    void SetVolume(unsigned channel, float volume);

private:
    friend class SingletonHolderT<Sound>;
    Sound();

    bool m_hardwareAvailable = false;
    bool m_enabled = true;
    std::array<float, SoundChannelCount> m_volumes{};
};

} // namespace vux
