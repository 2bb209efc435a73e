// Tests of automation clips: values from points or an event argument, and automation in the runtime
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graph/GraphSound.h"
#include "mix/MixClock.h"
#include "output/KestDirectSoundSystem.h"
#include "output/ManualOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "sounds/AutomationClip.h"
#include "sounds/EventParameter.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/ArchiveFixtures.h"
#include "testing/MixTestSources.h"
#include "testing/SoundsTestGraph.h"
#include "testing/StreamFixtures.h"
#include "testing/TempFolder.h"

using namespace Kest;
using Kest::test::cSoundsTestGraph;

// Each case builds a fresh graph. It has event parameters at argument indices 1 and 4, points 0→0,
// 1000→1 and 3000→1, and arguments {0: 0.3, 1: 0.7}. For example, Pan at 250 interpolates to 0.25,
// and Volume squares that to 0.0625. SendLevel7 at 500 gives 0.5 squared, 0.25. With the Second
// parameter the clip reads argument 1, 0.7, which Volume squares to 0.49. Fifth points at the
// absent index 4, which reads 0.
TEST(SoundsAutomationClip, ValuesFromPointsOrFromAnEventArgument) {
    struct Case {
        const char* what;
        bool points;
        const char* controller;
        const char* parameter; // event parameter patch, or null
        uint32_t position;
        float expected;
    };
    const Case cases[] = {
        {"between points", true, "Pan", nullptr, 250, 0.25f},
        {"squared for a gain", true, "Volume", nullptr, 250, 0.0625f},
        {"squared for a send level", true, "SendLevel7", nullptr, 500, 0.25f},
        {"on a point", true, "Pan", nullptr, 1000, 1.0f},
        {"before the first point", true, "Pan", nullptr, 0, 0.0f},
        {"after the last point", true, "Pan", nullptr, 99999, 1.0f},
        {"no points", false, "Volume", nullptr, 250, 1.0f},
        {"second event argument", true, "Pan", "Second", 250, 0.7f},
        {"second event argument, squared", true, "Volume", "Second", 250, 0.49f},
        {"missing argument", true, "Pan", "Fifth", 250, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cSoundsTestGraph graph;
        graph.Add<cEventParameter>("Second", {{"Index", 1}});
        graph.Add<cEventParameter>("Fifth", {{"Index", 4}});
        auto& clip = graph.Add<cAutomationClip>("Clip", {{"AutomationController", c.controller}});
        if (c.points)
            cSoundsTestGraph::Set(graph.mPatches[HashString("Clip")], "AutomationPoints",
                                  cFloatMap{{0, 0.0f}, {1000, 1.0f}, {3000, 1.0f}});
        if (c.parameter) cSoundsTestGraph::Set(graph.mPatches[HashString("Clip")], "ParameterList", {c.parameter});
        graph.FindPatchHolder(HashString("Clip"));
        cPropertySet arguments;
        arguments[0].SetFloat(0.3f);
        arguments[1].SetFloat(0.7f);
        // The argument set is held by pointer, and it lives until the end of the loop body, after
        // the reads below.
        clip.SetArgumentSet(&arguments);
        clip.SetPosition(c.position);
        float value = -1.0f;
        // The value starts at -1 so that an unwritten output fails the float check. Reading 0
        // frames leaves the position where SetPosition put it.
        ASSERT_EQ(clip.GetValue(value, 0), 0);
        EXPECT_FLOAT_EQ(value, c.expected);
        int state = -1;
        clip.GetState(state);
        // A clip that was never played reports a constant state and is not playing.
        EXPECT_EQ(state, KestMix::cIWaveSource::kStateConstant);
        EXPECT_FALSE(clip.IsPlaying());
    }
}

// The points ramp from 0 at frame 0 to 1 at frame 4410. The first read of 441 frames moves the
// position to 441. The second read reads there, 441/4410 = 0.1, and moves the position on to 882.
TEST(SoundsAutomationClip, EachReadMovesThePositionOnAndTheScheduleStartsAndStopsIt) {
    KestMix::ResetMixClock();
    cAutomationClip clip;
    clip.SetPoints({{0, 0.0f}, {4410, 1.0f}});
    float value = 0.0f;
    clip.GetValue(value, 441);
    EXPECT_EQ(clip.GetPosition(), 441u);
    clip.GetValue(value, 441);
    EXPECT_FLOAT_EQ(value, 0.1f);

    // After Kill, a read leaves the position at 882, so reads move the position only while the
    // clip is advancing.
    clip.Kill();
    clip.GetValue(value, 441);
    EXPECT_EQ(clip.GetPosition(), 882u);
    // A start inside the next block takes the pending position.
    KestMix::AdvanceMixClock(1000);
    // The clock stands at 1000, and a start at 1200 falls within the next Advance of 441 frames.
    // That Advance starts the clip and counts the whole block from the pending 100: 100 + 441 =
    // 541.
    clip.SetPendingPlayPosition(100);
    clip.Play(1200);
    EXPECT_FALSE(clip.IsAdvancing());
    clip.Advance(441);
    EXPECT_TRUE(clip.IsAdvancing());
    EXPECT_EQ(clip.GetPosition(), 541u);
    // A stop 10 frames ahead moves it 9 frames, then it holds.
    clip.Stop(static_cast<int64_t>(KestMix::GetMixClock()) + 10);
    clip.Advance(441);
    EXPECT_EQ(clip.GetPosition(), 550u);
    EXPECT_FALSE(clip.IsAdvancing());
    // Once stopped, Advance leaves the position at 541 + 9 = 550.
    clip.Advance(441);
    EXPECT_EQ(clip.GetPosition(), 550u);
    // A stop time already passed stops it where it is.
    clip.Play(kTimeNow);
    // A stop time of 1 lies before the clock's 1000, so the clip stops at once, without any
    // Advance.
    clip.Stop(1);
    EXPECT_FALSE(clip.IsAdvancing());
}

namespace {

// This is the refill step in Listen, and the volume test applies one gain per block of this size.
constexpr uint32_t kBlock = 1024;

// The factory's unique_ptr hands the device to whatever calls the factory, so mDevice does not own
// it and points at it only while that device lives.
class SoundsAutomationRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        SetOutputDeviceFactory([this] {
            auto device = std::make_unique<cManualOutputDevice>();
            mDevice = device.get();
            return device;
        });
    }
    void TearDown() override {
        // The runtime shuts down before the two sound systems. The factory is reset last, so that
        // a later test does not call this lambda, whose captured this points at a destroyed
        // fixture.
        cTavoRuntime::Shutdown();
        cKestDirectSoundSystem::Shutdown();
        cKestSoundSystem::Shutdown();
        SetOutputDeviceFactory({});
    }
    // Start puts a master bus, an Sfx bus with its channel, and a Tone sample resource ahead of
    // the caller's patches. It packs them with the clip as tone.ogg and initialises the runtime
    // from the temp folder.
    void Start(const std::vector<std::string>& patches, const std::string& clip) {
        std::vector<std::string> all = {
            "<Name>Master Bus Bus</Name><PlayerType>Bus</PlayerType>",
            "<Name>Master Bus</Name><PlayerType>MixerChannel</PlayerType><ChildName>Master Bus Bus</ChildName>",
            "<Name>Sfx Bus</Name><PlayerType>Bus</PlayerType><OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>",
            "<Name>Sfx</Name><PlayerType>MixerChannel</PlayerType><ChildName>Sfx Bus</ChildName>",
            "<Name>Tone</Name><PlayerType>SampleResource</PlayerType><Url>tone.ogg</Url>",
        };
        all.insert(all.end(), patches.begin(), patches.end());
        mDir.Write("Sounds.TAV", test::PackOrFail("Sounds.TAV", test::ProjectXml(all), {{"tone.ogg", clip}}));
        cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
        ASSERT_TRUE(cTavoRuntime::IsInitialised());
        // What was mixed before now is still in the ring: hear it away.
        Listen(8192);
    }
    // Refills of 1024 frames divide the ring evenly, so every mixing block is
    // 1024 frames and none is split where the ring wraps.
    std::vector<int16_t> Listen(uint32_t frames) {
        // Each step frees up to kBlock frames of bytes, 4 per stereo 16-bit frame, and Update
        // refills them. The last step may be shorter. The captured bytes are read as interleaved
        // left and right 16-bit samples.
        cManualRingBuffer* ring = mDevice->GetRing();
        ring->SetCapture(true);
        for (uint32_t done = 0; done < frames; done += kBlock) {
            ring->Advance(std::min<uint32_t>(kBlock, frames - done) * 4);
            cKestDirectSoundSystem::Get()->Update();
        }
        const std::vector<uint8_t> bytes = ring->TakeCaptured();
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    cSound* Node(const char* name) {
        cSound* sound = nullptr;
        // Returns null when no patch has that name, since sound keeps its initial value.
        cKestSoundSystem::Instance()->FindSoundPatch(HashString(name), sound);
        return sound;
    }

    bayvane::test::TempFolder mDir;
    cManualOutputDevice* mDevice = nullptr;
};

} // namespace

// Fade ramps the volume from 0 at frame 0 to 1 at frame 44100, and the Swell voice runs it. The
// gain is taken once per 1024-frame block, squared, from the block's first frame. For example,
// frame 2000 lies in the block starting at 1024, so its gain is (1024/44100)² ≈ 0.00054.
TEST_F(SoundsAutomationRuntime, AVolumeCurveOnAVoiceIsOneSquaredValuePerBlock) {
    const std::string clip = test::EncodeClip(TavGen::Sine(44100, 1, 441.0, 16000));
    const std::vector<int16_t> tone = test::DecodeReference(clip);
    Start({"<Name>Fade</Name><PlayerType>AutomationClip</PlayerType><AutomationTarget>Mixer</AutomationTarget>"
           "<AutomationController>Volume</AutomationController><AutomationPoints><FloatMap>"
           "<FloatMapEntry><FloatMapKey>0</FloatMapKey><FloatMapValue>0</FloatMapValue></FloatMapEntry>"
           "<FloatMapEntry><FloatMapKey>44100</FloatMapKey><FloatMapValue>1</FloatMapValue></FloatMapEntry>"
           "</FloatMap></AutomationPoints>",
           "<Name>Swell</Name><PlayerType>LoopBox</PlayerType><ResourceName>Tone</ResourceName>"
           "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel><Automation><StringList><String>Fade</String>"
           "</StringList></Automation>"},
          clip);
    cTavoRuntime::EventV("Swell", 0, nullptr);
    // Heard one ring latency later: 8192 frames mixed ahead, the clip starts after them.
    const std::vector<int16_t> heard = Listen(8192 + 44032);
    // The test checks 44032 frames, 43 whole blocks, after 8192 frames of ring latency. Both
    // stereo samples of frame f sit at 2*(8192+f) and the next index.
    for (uint32_t f = 0; f < 44032; ++f) {
        const uint32_t blockStart = f - f % kBlock;
        float gain = static_cast<float>(static_cast<double>(blockStart) / 44100.0);
        gain *= gain;
        const int16_t expected = Kest::test::Expect(static_cast<float>(tone[f]), gain);
        ASSERT_EQ(heard[2 * (8192 + f)], expected) << "frame " << f;
        ASSERT_EQ(heard[2 * (8192 + f) + 1], expected) << "frame " << f;
    }
}

// The Parameter patch reads argument 0, and the automation clip lists it to drive the Sfx
// channel's volume. Playing the holder node and applying its automation sets that volume before
// the Ping voice is heard.
TEST_F(SoundsAutomationRuntime, AnEventParameterDrivesAChannelVolume) {
    const std::string clip = test::EncodeClip(TavGen::Sine(22050, 2, 300.0, 16000));
    const std::vector<int16_t> tone = test::DecodeReference(clip);
    Start({"<Name>Sfx Volume Value</Name><PlayerType>Parameter</PlayerType><Index>0</Index>",
           "<Name>Sfx Volume Automation</Name><PlayerType>AutomationClip</PlayerType>"
           "<AutomationTarget>Sfx</AutomationTarget><AutomationController>Volume</AutomationController>"
           "<ParameterList><StringList><String>Sfx Volume Value</String></StringList></ParameterList>",
           // A plain node holds the automation, as a track does on each pass.
           "<Name>Sfx Volume</Name><PlayerType>MutualExclusion</PlayerType><Automation><StringList>"
           "<String>Sfx Volume Automation</String></StringList></Automation>",
           "<Name>Ping</Name><PlayerType>LoopBox</PlayerType><ResourceName>Tone</ResourceName>"
           "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>"},
          clip);
    cSound* holder = Node("Sfx Volume");
    ASSERT_NE(holder, nullptr);
    cPropertySet arguments;
    holder->SetArgumentSet(&arguments);
    // For each value, argument 0 is set and the holder is played, and its automation is applied at
    // offset 0 before the event. This mixes Ping at gain v², for example 0.5 gives 0.25.
    for (float v : {0.5f, 0.9f}) {
        SCOPED_TRACE(v);
        arguments[0].SetFloat(v);
        holder->Play(kTimeNow);
        holder->ApplyAutomation(0);
        cTavoRuntime::EventV("Ping", 0, nullptr);
        const std::vector<int16_t> heard = Listen(8192 + 22528);
        const float gain = v * v;
        // The tone is 22050 stereo frames, which the 22528 listened frames, 22 blocks, cover. Its
        // samples begin 8192*2 samples into the capture.
        for (size_t i = 0; i < tone.size(); ++i)
            ASSERT_EQ(heard[8192 * 2 + i], Kest::test::Expect(static_cast<float>(tone[i]), gain)) << i;
    }
}
