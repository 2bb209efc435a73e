#pragma once
// The program's one door to the audio runtime TavoAPI.

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "display/sound/Sound.h"
#include "display/window/Window.h"
#include "display/window/WindowEventSink.h"

namespace vux {

// Flags of PlayEvent, built by the sound descriptions: start or stop, plus
// the kind of sound. Only a layout sound's start (5) is treated specially.
enum TavoEventFlags : int {
    TavoEventStart = 1,
    TavoEventStop = 2,
    TavoEventLayoutSound = 4,
    TavoEventMusic = 8,
};

class TavoSoundEngine : public SoundEventSink, public WindowEventSink, public virtual RefCounter {
public:
    // Starts the runtime when sound is usable and no other engine has.
    // `sound` is the service to follow (the process's one by default).
    TavoSoundEngine(Window* window, const std::wstring& dataFolder, Sound& sound = Sound::Instance());
    ~TavoSoundEngine() override;
    TavoSoundEngine(const TavoSoundEngine&) = delete;
    TavoSoundEngine& operator=(const TavoSoundEngine&) = delete;

    // Names are UTF-8; every "{lng}" stands for the active language.
    void PlayEvent(const std::string& name, int flags);
    void SetParameter(const std::string& name, double value);
    void SendVolume(unsigned channel);
    // TavoInit, then the three volumes.
    void InitRuntime();

    void StateChanged(Sound& sound) override;
    void VolumeChanged(Sound& sound, unsigned channel) override;

    bool IsInitialized() const { return m_initialized; }
    const std::wstring& GetDataFolder() const { return m_dataFolder; }
    // Live engines that found sound usable when they were created.
    static std::int32_t GetInstanceCount() { return s_instanceCount; }

private:
    std::wstring m_dataFolder;
    RefCounterPtr<Window> m_window;
    Sound& m_sound;
    bool m_initialized = false;
    bool m_counted = false;

    static inline std::int32_t s_instanceCount = 0;
};

} // namespace vux
