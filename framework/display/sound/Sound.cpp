// The sound service: hardware probe, enabled flag and channel volumes.
#include "display/sound/Sound.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/Log.h"

namespace vux {

namespace {

SoundHardwareProbe g_probe = nullptr;

} // namespace

Sound& Sound::Instance() { return SingletonHolderT<Sound>::Instance(); }

void Sound::SetHardwareProbe(SoundHardwareProbe probe) { g_probe = probe; }

bool Sound::ProbeSdlAudioOutput() {
    // The audio runtime plays through the same SDL output, so that is what
    // has to open. The subsystem is left as it was found.
    const bool wasStarted = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!wasStarted && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device != 0) SDL_CloseAudioDevice(device);
    if (!wasStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}

bool Sound::ProbeChosenOutput() {
    // Read as the audio runtime reads it: a recording or the silent sink opens
    // no device, so a machine without a sound card still has an output then.
    const char* setting = std::getenv("TAVO_AUDIO_OUTPUT");
    const std::string_view choice = setting ? setting : "";
    if (choice == "null") return true;
    if (choice.starts_with("wav:")) return choice.size() > 4;
    // Unset or unknown, the runtime takes its default, the silent sink in headless runs.
    const bool named = choice == "sdl" || choice == "none";
    if (!named && std::getenv("BAYVANE_HEADLESS")) return true;
    return ProbeSdlAudioOutput();
}

Sound::Sound() {
    const SoundHardwareProbe probe = g_probe ? g_probe : &Sound::ProbeChosenOutput;
    m_hardwareAvailable = probe();
    if (!m_hardwareAvailable) {
        GetLogChannel("sound-debug", LogError) << L"Sound hardware is not available.";
        return;
    }
    for (unsigned channel = 0; channel < SoundChannelCount; ++channel) SetVolume(channel, 1.0f);
}

void Sound::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (m_hardwareAvailable) FireEvent(&SoundEventSink::StateChanged, *this);
}

float Sound::GetVolume(unsigned channel) const { return channel < SoundChannelCount ? m_volumes[channel] : 0.0f; }

void Sound::SetVolume(unsigned channel, float volume) {
    if (channel >= SoundChannelCount) return;
    // Gains beyond full scale or below silence reach no listener.
    if (std::isfinite(volume)) volume = std::clamp(volume, 0.0f, 1.0f);
    // Exact: a slider that lands on the same value must not resend it.
    if (m_volumes[channel] == volume) return;
    m_volumes[channel] = volume;
    if (m_hardwareAvailable) FireEvent(&SoundEventSink::VolumeChanged, *this, channel);
}

} // namespace vux
