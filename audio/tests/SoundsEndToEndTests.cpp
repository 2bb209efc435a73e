// End-to-end tests of one click event through the runtime, captured from the ring and a WAV sink
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
#include "testing/EnvironmentGuard.h"
#include "testing/MessageCapture.h"
#include "testing/StreamFixtures.h"
#include "testing/TempFolder.h"

using namespace Kest;
using Kest::test::DecodeReference;
using Kest::test::EncodeClip;
using Kest::test::MonoToStereo;

namespace {

constexpr uint32_t kRingFrames = 8192;

// The master section and a one-shot "Click" on an "Sfx" channel.
std::string ClickProject(const std::string& loopBoxExtra, const std::string& resourceExtra = "") {
    return test::ProjectXml({
        "<Name>Master Bus Bus</Name><PlayerType>Bus</PlayerType>",
        "<Name>Master Bus</Name><PlayerType>MixerChannel</PlayerType><ChildName>Master Bus Bus</ChildName>",
        "<Name>Sfx Bus</Name><PlayerType>Bus</PlayerType><OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>",
        "<Name>Sfx</Name><PlayerType>MixerChannel</PlayerType><ChildName>Sfx Bus</ChildName>",
        "<Name>Click Resource</Name><PlayerType>SampleResource</PlayerType><Url>click.ogg</Url>" + resourceExtra,
        "<Name>Click</Name><PlayerType>LoopBox</PlayerType><ResourceName>Click Resource</ResourceName>"
        "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>" +
            loopBoxExtra,
    });
}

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
    {
        bayvane::test::EnvironmentGuard output("TAVO_AUDIO_OUTPUT", "wav:" + wav);
        cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    }
    ASSERT_TRUE(cTavoRuntime::IsInitialised());
    cTavoRuntime::EventV("Click", 0, nullptr);
    // The clip lasts 200 ms and the ring holds 186 ms more.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    cTavoRuntime::Shutdown();

    std::ifstream file(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    std::vector<int16_t> heard((bytes.size() - 44) / 2);
    std::memcpy(heard.data(), bytes.data() + 44, heard.size() * 2);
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

    void* library = dlopen(TAVO_API_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using InitFn = void (*)(const char*, void*);
    using ShutdownFn = void (*)();
    using EventFn = void (*)(const char*, ...);
    auto init = reinterpret_cast<InitFn>(dlsym(library, "TavoInit"));
    auto shutdown = reinterpret_cast<ShutdownFn>(dlsym(library, "TavoShutdown"));
    auto event = reinterpret_cast<EventFn>(dlsym(library, "TavoEvent"));
    ASSERT_TRUE(init && shutdown && event);
    {
        bayvane::test::EnvironmentGuard output("TAVO_AUDIO_OUTPUT", "wav:" + wav);
        // The folder without its trailing separator, as the game may pass it.
        init(mDir.Str().c_str(), nullptr);
    }
    event("Click");
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    shutdown();
    dlclose(library);

    std::ifstream file(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    std::vector<int16_t> heard((bytes.size() - 44) / 2);
    std::memcpy(heard.data(), bytes.data() + 44, heard.size() * 2);
    auto at = std::search(heard.begin(), heard.end(), reference.begin(), reference.end());
    ASSERT_NE(at, heard.end()) << "the clip is not in the recording of " << heard.size() / 2 << " frames";
    EXPECT_EQ((at - heard.begin()) % 2, 0);
}
