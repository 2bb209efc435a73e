// End-to-end tests of one click event through the runtime, captured from the ring and a WAV sink
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "files/TavPack.h"
#include "output/KestDirectSoundSystem.h"
#include "output/ManualOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/ArchiveFixtures.h"
#include "testing/BlockingReport.h"
#include "testing/EnvironmentGuard.h"
#include "testing/MessageCapture.h"
#include "testing/StreamFixtures.h"
#include "testing/TavoLibrary.h"
#include "testing/TempFolder.h"

using namespace Kest;
using Kest::test::ClickProject;
using Kest::test::DecodeReference;
using Kest::test::EncodeClip;
using Kest::test::MonoToStereo;

namespace {

constexpr uint32_t kRingFrames = 8192;

class SoundsEndToEnd : public ::testing::Test {
protected:
    void TearDown() override {
        cTavoRuntime::Shutdown();
        cKestDirectSoundSystem::Shutdown();
        cKestSoundSystem::Shutdown();
        SetOutputDeviceFactory({});
    }
    void UseManualDevice() {
        SetOutputDeviceFactory([this] {
            auto device = std::make_unique<cManualOutputDevice>();
            mDevice = device.get();
            return device;
        });
    }
    // What a listener hears for the next `frames` frames: the ring is consumed
    // and refilled in 20 ms steps, as the mixing thread would.
    std::vector<int16_t> Listen(uint32_t frames) {
        cManualRingBuffer* ring = mDevice->GetRing();
        ring->SetCapture(true);
        for (uint32_t done = 0; done < frames; done += 882) {
            ring->Advance(std::min<uint32_t>(882, frames - done) * 4);
            cKestDirectSoundSystem::Get()->Update();
        }
        const std::vector<uint8_t> bytes = ring->TakeCaptured();
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    bayvane::test::TempFolder mDir;
    cManualOutputDevice* mDevice = nullptr;
};

} // namespace

TEST_F(SoundsEndToEnd, AClickEventPlaysItsClipSampleForSamplePreloadedOrStreamed) {
    const std::string clip = EncodeClip(TavGen::Clicks(11025, 1, 2205, 20000));
    const std::vector<int16_t> reference = MonoToStereo(DecodeReference(clip));
    struct Case {
        const char* what;
        std::string loopBox;
        std::string resource;
    };
    const Case cases[] = {
        {"decoded at the first play", "", ""},
        {"streamed", "<Stream>true</Stream>", ""},
        {"preloaded with the stated length", "<Preload>true</Preload>",
         "<ResourceEndPosition>11025</ResourceEndPosition>"},
        {"preloaded with a stated length beyond the clip", "<Preload>true</Preload>",
         "<ResourceEndPosition>44100</ResourceEndPosition>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bayvane::test::TempFolder dir;
        dir.Write("Sounds.TAV",
                  test::PackOrFail("Sounds.TAV", ClickProject(c.loopBox, c.resource), {{"click.ogg", clip}}));
        UseManualDevice();
        test::MessageCapture messages;
        cTavoRuntime::Init(dir.Str().c_str(), nullptr);
        ASSERT_TRUE(cTavoRuntime::IsInitialised());
        for (int round = 0; round < 2; ++round) {
            cTavoRuntime::EventV("Click", 0, nullptr);
            // The ring was filled ahead before the event: its latency passes first, in silence.
            const std::vector<int16_t> heard = Listen(kRingFrames + 11025 + 2000);
            std::vector<int16_t> expected(kRingFrames * 2, 0);
            expected.insert(expected.end(), reference.begin(), reference.end());
            expected.resize(heard.size(), 0);
            EXPECT_TRUE(heard == expected) << "round " << round;
        }
        EXPECT_EQ(messages.Count(), 0u);
        cTavoRuntime::Shutdown();
    }
}

TEST_F(SoundsEndToEnd, AWavSinkRunOfInitOneEventAndShutdownHoldsTheClip) {
    const std::string clip = EncodeClip(TavGen::Noise(8820, 2, 15000, 77));
    const std::vector<int16_t> reference = DecodeReference(clip);
    mDir.Write("Sounds.TAV", test::PackOrFail("Sounds.TAV", ClickProject(""), {{"click.ogg", clip}}));
    const std::string wav = (mDir.Path() / "heard.wav").string();
    // The sink plays by a clock the test moves, 20 ms at a time, each step refilled by a tick before the next: the
    // sink never runs ahead of the mixer, however slowly the machine lets the test or the mixing thread run.
    std::atomic<uint64_t> now{1'000'000'000};
    struct cClockGuard {
        tOutputClock previous;
        ~cClockGuard() { SetOutputDeviceClock(std::move(previous)); }
    } clock{SetOutputDeviceClock([&now] { return now.load(); })};
    test::cBlockingCapture blocking;
    {
        bayvane::test::EnvironmentGuard output("TAVO_AUDIO_OUTPUT", "wav:" + wav);
        cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    }
    ASSERT_TRUE(cTavoRuntime::IsInitialised());
    cTavoRuntime::EventV("Click", 0, nullptr);
    // The clip lasts 200 ms and the ring holds 186 ms more: 900 ms of the sink's time.
    for (int step = 0; step < 45; ++step) {
        now += 20'000'000;
        cKestDirectSoundSystem::Get()->Update();
    }
    cTavoRuntime::Shutdown();
    // Neither the ticks nor the shut-down write or close the recording under the audio lock.
    EXPECT_THAT(blocking.Calls(), ::testing::Each(::testing::Not(::testing::HasSubstr("recording"))));

    const std::vector<int16_t> heard = test::RecordedSamples(wav);
    ASSERT_FALSE(heard.empty());
    // Somewhere in the recording, after silence, the whole clip sample for sample.
    auto at = std::search(heard.begin(), heard.end(), reference.begin(), reference.end());
    ASSERT_NE(at, heard.end()) << "the clip is not in the recording of " << heard.size() / 2 << " frames";
    EXPECT_TRUE(std::all_of(heard.begin(), at, [](int16_t s) { return s == 0; }));
}

TEST_F(SoundsEndToEnd, TheLibraryExportsRecordTheClipThroughTheWavSink) {
    const std::string clip = EncodeClip(TavGen::Sine(8820, 1, 660.0, 15000));
    const std::vector<int16_t> reference = MonoToStereo(DecodeReference(clip));
    mDir.Write("Sounds.TAV", test::PackOrFail("Sounds.TAV", ClickProject(""), {{"click.ogg", clip}}));
    const std::string wav = (mDir.Path() / "exports.wav").string();

    test::cTavoLibrary library(TAVO_API_PATH);
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    // The folder without its trailing separator, as the game may pass it.
    library.InitRecordingTo(mDir.Str(), wav);
    library.Event("Click");
    // The library's sink plays by the steady clock, which the test cannot move: the recording, written after every
    // mixing tick, is read until the clip's first sound is in it (a minute at most: a bound for a mixing thread that
    // never runs, not a measure). Whatever the load, what the mixer wrote plays in order, so the first sound heard
    // is the clip's first frame; the whole clip, sample for sample in real time, is the soak suite's
    // (system_library_soak_tests.cpp).
    const auto isSound = [](int16_t sample) { return sample != 0; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::vector<int16_t> heard;
    while (std::none_of(heard.begin(), heard.end(), isSound) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        heard = test::RecordedSamples(wav);
    }
    library.Shutdown();

    const auto first = std::find_if(heard.begin(), heard.end(), isSound);
    ASSERT_NE(first, heard.end()) << "no sound in the recording of " << heard.size() / 2 << " frames";
    const auto clipFirst = std::find_if(reference.begin(), reference.end(), isSound);
    ASSERT_NE(clipFirst, reference.end());
    EXPECT_EQ((first - heard.begin()) % 2, 0) << "the clip starts inside a frame";
    ASSERT_LT(static_cast<std::size_t>(first - heard.begin()) + 1, heard.size());
    EXPECT_EQ(first[0], clipFirst[0]);
    EXPECT_EQ(first[1], clipFirst[1]);
}
