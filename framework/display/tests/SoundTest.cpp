// The sound service: hardware probe, enabled flag, volumes and volume snapshots.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/testing/LogRecorder.h"
#include "display/sound/SoundVolumeSnapshot.h"
#include "display/testing/SoundTesting.h"
#include "testing/EnvironmentGuard.h"

namespace vux {
namespace {

using test::RecordingSoundSink;
using test::ScopedSoundService;
using Events = std::vector<std::string>;

// Each pass builds a fresh service with the given hardware answer. The service starts enabled
// either way. Only with hardware do the channels start at full volume 1, and only without it is a
// single error line logged, on the sound-debug channel.
TEST(SoundTest, HardwarePresentOrAbsentAtCreation) {
    for (const bool hardware : {true, false}) {
        SCOPED_TRACE(hardware ? "present" : "absent");
        test::LogRecorder log;
        ScopedSoundService sound(hardware);
        EXPECT_EQ(sound->IsHardwareAvailable(), hardware);
        EXPECT_TRUE(sound->IsEnabled());
        // SoundChannelCount bounds the loop so every channel is checked, and the streamed index
        // names the channel that failed.
        for (unsigned channel = 0; channel < SoundChannelCount; ++channel)
            EXPECT_EQ(sound->GetVolume(channel), hardware ? 1.0f : 0.0f) << channel;
        if (hardware) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(log.Lines(), Events({"(Error) Sound hardware is not available."}));
            EXPECT_EQ(log.ChannelNames(), std::vector<std::string>({"sound-debug"}));
        }
    }
}

// SDL_AUDIODRIVER picks the SDL output driver. SDL's dummy driver opens without a device, so the
// probe succeeds, while an unknown driver name makes the open fail.
TEST(SoundTest, DefaultProbeOpensTheSdlOutput) {
    const struct {
        const char* driver;
        bool available;
    } cases[] = {{"dummy", true}, {"no-such-driver", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        bayvane::test::EnvironmentGuard environment("SDL_AUDIODRIVER", c.driver);
        EXPECT_EQ(Sound::ProbeSdlAudioOutput(), c.available);
    }
}

// A recording or a silent sink needs no device: the service must not report
// the machine's missing sound card when the runtime will not use it.
TEST(SoundTest, DefaultProbeAsksOnlyForTheDeviceTheRuntimeWillOpen) {
    // Each row sets TAVO_AUDIO_OUTPUT (or leaves it unset), the headless flag and the SDL driver,
    // then gives the expected hardware answer. A wav: output with a path and a null output succeed
    // even on the broken driver. An explicit sdl output asks for the device even when headless,
    // and only the dummy driver lets it open.
    const struct {
        std::optional<std::string> output;
        bool headless;
        const char* driver;
        bool available;
    } cases[] = {
        {"wav:/tmp/recording.wav", false, "no-such-driver", true},
        {"null", false, "no-such-driver", true},
        {"wav:", false, "no-such-driver", false}, // the runtime has nowhere to write
        {"sdl", false, "no-such-driver", false},
        {"sdl", true, "no-such-driver", false},
        {std::nullopt, false, "no-such-driver", false},
        {std::nullopt, true, "no-such-driver", true}, // headless runs play into the silent sink
        {"mystery", false, "no-such-driver", false},  // unknown: the runtime opens its default
        {"mystery", true, "no-such-driver", true},
        {"sdl", false, "dummy", true},
        {std::nullopt, false, "dummy", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.value_or("(unset)") + (c.headless ? " headless" : "") + " with " + c.driver);
        bayvane::test::EnvironmentGuard environment;
        // Assign takes an optional, so unset rows go through the same call as set ones.
        environment.Assign("TAVO_AUDIO_OUTPUT", c.output);
        environment.Assign("BAYVANE_HEADLESS", c.headless ? std::optional<std::string>("1") : std::nullopt);
        environment.Set("SDL_AUDIODRIVER", c.driver);
        // Dropping the service before Instance() makes it build a new service that probes under
        // this row's variables. The second drop keeps that service from reaching the next row or
        // test.
        ScopedSoundService::Drop();
        EXPECT_EQ(Sound::Instance().IsHardwareAvailable(), c.available);
        ScopedSoundService::Drop();
    }
}

// Without hardware the setters still store their values for the getters, but no listener hears of
// them.
TEST(SoundTest, WithoutHardwareValuesAreStoredSilently) {
    ScopedSoundService sound(false);
    RecordingSoundSink sink(sound.Get());
    sound->SetVolume(SoundChannelMusic, 0.5f);
    sound->SetEnabled(false);
    EXPECT_EQ(sound->GetVolume(SoundChannelMusic), 0.5f);
    EXPECT_FALSE(sound->IsEnabled());
    EXPECT_TRUE(sink.Events.empty());
}

// The number after VolumeChanged is the channel index: the events here and in the snapshot test
// imply Sfx 0, Environments 1 and Music 2. A repeat of the same volume, or enabling a service that
// is already enabled, sends nothing, so of the nine setter calls only four reach the sink.
TEST(SoundTest, WithHardwareOnlyChangesAreNotified) {
    ScopedSoundService sound(true);
    RecordingSoundSink sink(sound.Get());
    sound->SetVolume(SoundChannelEnvironments, 0.5f);
    sound->SetVolume(SoundChannelEnvironments, 0.5f);
    sound->SetEnabled(true);
    sound->SetEnabled(false);
    sound->SetEnabled(false);
    // Volumes still reach the listeners while sound is disabled.
    sound->SetVolume(SoundChannelSfx, 0.25f);
    // Values beyond full scale or below silence are held to the range: the
    // music stays at its full 1.0 and is not sent again.
    sound->SetVolume(SoundChannelMusic, 1.5f);
    sound->SetVolume(SoundChannelMusic, 1e30f);
    EXPECT_EQ(sound->GetVolume(SoundChannelMusic), 1.0f);
    sound->SetVolume(SoundChannelSfx, -7.0f);
    EXPECT_EQ(sound->GetVolume(SoundChannelSfx), 0.0f);
    // Trace: Environments 0.5 gives VolumeChanged 1 and disabling gives StateChanged. Sfx 0.25
    // gives VolumeChanged 0. Sfx held up from -7 to 0.0 differs from 0.25 and gives a second
    // VolumeChanged 0.
    EXPECT_EQ(sink.Events, Events({"VolumeChanged 1", "StateChanged", "VolumeChanged 0", "VolumeChanged 0"}));
}

// The snapshot is taken while every channel is at full volume and before the sink is attached, so
// the first Restore, with nothing changed, must send nothing.
TEST(SoundTest, SnapshotRestoresOnlyDifferingChannelsLowestFirst) {
    ScopedSoundService sound(true);
    RefCounterPtr<SoundVolumeSnapshot> snapshot = SoundVolumeSnapshot::Create(sound.Get());
    RecordingSoundSink sink(sound.Get());
    snapshot->Restore();
    EXPECT_TRUE(sink.Events.empty());

    sound->SetVolume(SoundChannelMusic, 0.2f);
    sound->SetVolume(SoundChannelSfx, 0.3f);
    // Clearing drops the two events of the setup, so only the events from Restore are compared.
    sink.Events.clear();
    snapshot->Restore();
    EXPECT_EQ(sink.Events, Events({"VolumeChanged 0", "VolumeChanged 2"}));
    for (unsigned channel = 0; channel < SoundChannelCount; ++channel) EXPECT_EQ(sound->GetVolume(channel), 1.0f);
}

} // namespace
} // namespace vux
