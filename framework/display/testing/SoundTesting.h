#pragma once
// A sound service with hardware present or absent for one test, and a sink that records its events.

#include <string>
#include <vector>

#include "core/FrameworkSingleton.h"
#include "display/sound/Sound.h"

namespace vux::test {

// Replaces the process's sound service by one whose probe answers as asked;
// the next test gets a fresh one again.
class ScopedSoundService {
public:
    explicit ScopedSoundService(bool hardware) {
        Drop();
        Sound::SetHardwareProbe(hardware ? &Present : &Absent);
        m_sound = &Sound::Instance();
    }
    ~ScopedSoundService() {
        Drop();
        Sound::SetHardwareProbe(nullptr);
    }
    ScopedSoundService(const ScopedSoundService&) = delete;
    ScopedSoundService& operator=(const ScopedSoundService&) = delete;

    Sound& Get() const { return *m_sound; }
    Sound* operator->() const { return m_sound; }

    static void Drop() { impl::UnregisterSingleton(SingletonHolderT<Sound>::Holder()); }

private:
    static bool Present() { return true; }
    static bool Absent() { return false; }

    Sound* m_sound = nullptr;
};

// "StateChanged" and "VolumeChanged <channel>", in order; subscribed for its life.
class RecordingSoundSink : public SoundEventSink {
public:
    explicit RecordingSoundSink(Sound& sound) : m_sound(sound) { m_sound.AddEventSink(this); }
    ~RecordingSoundSink() override { m_sound.RemoveEventSink(this); }
    RecordingSoundSink(const RecordingSoundSink&) = delete;
    RecordingSoundSink& operator=(const RecordingSoundSink&) = delete;

    void StateChanged(Sound& sound) override {
        (void)sound;
        Events.push_back("StateChanged");
    }
    void VolumeChanged(Sound& sound, unsigned channel) override {
        (void)sound;
        Events.push_back("VolumeChanged " + std::to_string(channel));
    }

    std::vector<std::string> Events;

private:
    Sound& m_sound;
};

} // namespace vux::test
