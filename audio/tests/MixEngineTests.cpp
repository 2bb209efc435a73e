// Tests of the mixing engine: gains, pan, mute, sample-exact schedules, sends, returns and controls
// [SECTION] Fixture
// [SECTION] Gains, pan, mute and bus volume
// [SECTION] Schedule
// [SECTION] Sends, returns and controls
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/PropertyKeys.h"
#include "base/cIUpdate.h"
#include "mix/BusMixer.h"
#include "mix/MixClock.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "testing/MixTestSources.h"

using namespace KestMix;
using Kest::test::Constant;
using Kest::test::cTestVoice;
using Kest::test::Expect;
using Kest::test::Ramp;
using Kest::test::Render;

// [SECTION] Fixture

namespace {

// Each test gets a fresh mix root and a reader over its master bus. TearDown drops the reader
// before Shutdown, since the reader was built on that master bus.
class MixEngine : public ::testing::Test {
protected:
    void SetUp() override {
        cMixRoot::Init();
        mMaster = cMixRoot::Get()->GetMasterBus();
        mReader = std::make_unique<cWaveSourceReader>(mMaster, kMasterFormat);
    }
    void TearDown() override {
        mReader.reset();
        cMixRoot::Shutdown();
    }
    // A bus routed into the master that plays at once, as buses do once bound.
    std::unique_ptr<cBusMixer> MakeBus() {
        auto bus = std::make_unique<cBusMixer>(kMixFormat);
        bus->Play(Kest::kTimeNow);
        return bus;
    }
    // The mix clock in frames. It advances by every frame the reader renders, as the idle test
    // shows with 3 × 882.
    uint64_t Now() const { return GetMixClock(); }

    cBusMixer* mMaster = nullptr;
    std::unique_ptr<cWaveSourceReader> mReader;
};

// A sound that multiplies the unit-scale signal by 2, standing in for an effect plug-in.
class cDoubler : public KestVst::cIEffectProcessor {
public:
    // Doubles both channels of each block. mCalls counts the blocks processed, so tests can prove
    // the effect ran.
    void Process(float** in, float** out, int32_t frames) override {
        for (int c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i) out[c][i] = in[c][i] * 2.0f;
        ++mCalls;
    }
    int mCalls = 0;
};

} // namespace

// [SECTION] Gains, pan, mute and bus volume

TEST_F(MixEngine, GainTableMatchesFloat32Arithmetic) {
    using Setup = std::function<void(cTestVoice&, cBusMixer&)>;
    // A case gives the voice's constant left and right samples, a setup run on the voice and its
    // bus before play, and the output both channels must hold on every frame.
    struct Case {
        const char* name;
        int16_t left, right;
        Setup setup;
        int16_t expectLeft, expectRight;
    };
    const int16_t s = 12345, t = -23456;
    const Case cases[] = {
        {"unity", s, t, [](cTestVoice&, cBusMixer&) {}, s, t},
        {"voice volume 0.8", s, t, [](cTestVoice& v, cBusMixer&) { v.SetVolume(0.8f); }, Expect(s, 0.8f),
         Expect(t, 0.8f)},
        {"pan 0.25 volume 0.8", s, s,
         [](cTestVoice& v, cBusMixer&) {
             v.SetVolume(0.8f);
             v.SetPan(0.25f);
         },
         Expect(s, 0.8f), Expect(s, 0.4f)},
        {"pan 0.75 volume 0.8", s, s,
         [](cTestVoice& v, cBusMixer&) {
             v.SetVolume(0.8f);
             v.SetPan(0.75f);
         },
         Expect(s, 0.4f), Expect(s, 0.8f)},
        {"pan never changed from its initial 1.0", s, t, [](cTestVoice& v, cBusMixer&) { v.SetPan(1.0f); }, s, t},
        {"pan changed, then 1.0 is full right", s, t,
         [](cTestVoice& v, cBusMixer&) {
             // The control counts as changed once a pass has seen the other value.
             v.SetPan(0.3f);
             // Prepare runs a pass so the 0.3 is seen before the 1.0 replaces it.
             v.Prepare();
             v.SetPan(1.0f);
         },
         0, t},
        {"pan 0.0 is full left", s, t, [](cTestVoice& v, cBusMixer&) { v.SetPan(0.0f); }, s, 0},
        {"pan exactly 0.5 is no pan", s, t, [](cTestVoice& v, cBusMixer&) { v.SetPan(0.5f); }, s, t},
        {"pan beyond 1 clamps instead of inverting", s, t, [](cTestVoice& v, cBusMixer&) { v.SetPan(1.5f); }, 0, t},
        {"mute 0.5 silences", s, t, [](cTestVoice& v, cBusMixer&) { v.SetParameter(Kest::Key::kMute, 0.5f, false); }, 0,
         0},
        {"SetMute(true) silences", s, t, [](cTestVoice& v, cBusMixer&) { v.SetMute(true); }, 0, 0},
        {"SetMute(false) passes", s, t, [](cTestVoice& v, cBusMixer&) { v.SetMute(false); }, s, t},
        {"bus volume 0.5 halves what is routed into it", s, t, [](cTestVoice&, cBusMixer& b) { b.SetVolume(0.5f); },
         Expect(s, 0.5f), Expect(t, 0.5f)},
        {"bus volume with voice volume", s, t,
         [](cTestVoice& v, cBusMixer& b) {
             v.SetVolume(0.8f);
             b.SetVolume(0.5f);
         },
         Expect(s * 0.8f, 0.5f), Expect(t * 0.8f, 0.5f)},
        {"bus volume and pan", s, s,
         [](cTestVoice&, cBusMixer& b) {
             b.SetVolume(0.5f);
             b.SetPan(0.25f);
         },
         Expect(s, 0.5f), Expect(s, 0.25f)},
        {"bus mute silences its voices", s, t, [](cTestVoice&, cBusMixer& b) { b.SetMute(true); }, 0, 0},
        {"clipping at +-32767", 30000, -30000, [](cTestVoice& v, cBusMixer&) { v.SetVolume(1.5f); }, 32767, -32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bus = MakeBus();
        cTestVoice voice(Constant(2000, c.left, c.right), 2, bus.get());
        c.setup(voice, *bus);
        voice.Play(Kest::kTimeNow);
        // 1000 frames in blocks of 441 spans three blocks, 441 + 441 + 118, so every case also
        // crosses block edges.
        const std::vector<int16_t> out = Render(*mReader, 1000, 441);
        for (size_t f = 0; f < 1000; ++f) {
            ASSERT_EQ(out[2 * f], c.expectLeft) << "frame " << f;
            ASSERT_EQ(out[2 * f + 1], c.expectRight) << "frame " << f;
        }
    }
}

TEST_F(MixEngine, VoicesSumAndMonoReachesBothChannels) {
    struct Case {
        const char* name;
        std::vector<int16_t> a, b;
        int channelsB;
        int16_t left, right;
    } cases[] = {
        {"two voices", Constant(1000, 1000, 2000), Constant(1000, 300, -400), 2, 1300, 1600},
        {"two voices clip", Constant(1000, 30000, -30000), Constant(1000, 30000, -30000), 2, 32767, -32767},
        {"stereo and mono", Constant(1000, 100, 200), std::vector<int16_t>(1000, -7), 1, 93, 193},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without a bus, both voices are still heard in the master's output.
        cTestVoice a(c.a, 2), b(c.b, c.channelsB);
        a.Play(Kest::kTimeNow);
        b.Play(Kest::kTimeNow);
        const auto out = Render(*mReader, 900);
        for (size_t f = 0; f < 900; ++f) {
            ASSERT_EQ(out[2 * f], c.left);
            ASSERT_EQ(out[2 * f + 1], c.right);
        }
    }
}

// [SECTION] Schedule

TEST_F(MixEngine, IdleOutputIsSilenceAndTheClockStillAdvances) {
    // The buffer starts at 1234, so reading zeros proves the idle reader wrote silence. 882 × 4
    // bytes is 882 frames per read.
    std::vector<int16_t> out(882 * 2, 1234);
    uint32_t read = 0;
    for (int i = 0; i < 3; ++i) {
        mReader->Read(out.data(), 882 * 4, &read);
        EXPECT_EQ(read, 882u * 4);
    }
    for (int16_t v : out) ASSERT_EQ(v, 0);
    EXPECT_EQ(Now(), 3u * 882);
    // Odd sizes count exactly too.
    mReader->Read(out.data(), 37 * 4, &read);
    // 3 × 882 = 2646, plus 37 = 2683. A size that is not a block multiple still advances the clock
    // by exactly its frames.
    EXPECT_EQ(Now(), 3u * 882 + 37);
}

TEST_F(MixEngine, StartInsideABlockLeavesTheFramesBeforeItSilent) {
    Render(*mReader, 441, 441);
    cTestVoice voice(Ramp(2000), 2);
    // After one 441-frame block, the start falls at frame 100 of the next block. Frames 0 to 99
    // stay silent, and the ramp begins from its first frame at frame 100.
    voice.Play(static_cast<int64_t>(Now()) + 100);
    EXPECT_TRUE(voice.IsPlaying());
    const auto out = Render(*mReader, 441, 441);
    const auto ramp = Ramp(2000);
    for (size_t f = 0; f < 100; ++f) ASSERT_EQ(out[2 * f], 0) << f;
    for (size_t f = 100; f < 441; ++f) {
        ASSERT_EQ(out[2 * f], ramp[2 * (f - 100)]) << f;
        ASSERT_EQ(out[2 * f + 1], ramp[2 * (f - 100) + 1]) << f;
    }
}

TEST_F(MixEngine, StopTenAheadPlaysNineFramesAndFreesTheSound) {
    cTestVoice voice(Ramp(5000), 2);
    voice.Play(Kest::kTimeNow);
    Render(*mReader, 441, 441);
    // The stop ten frames ahead lets frames 0 to 8 play, nine in all, so the stop frame itself is
    // silent. The ramp index adds 441 for the block already played, and the source ends at 441 + 9
    // = 450.
    voice.Stop(static_cast<int64_t>(Now()) + 10);
    EXPECT_TRUE(voice.IsPlaying());
    const auto out = Render(*mReader, 441, 441);
    const auto ramp = Ramp(5000);
    for (size_t f = 0; f < 9; ++f) ASSERT_EQ(out[2 * f], ramp[2 * (441 + f)]) << f;
    for (size_t f = 9; f < 441; ++f) ASSERT_EQ(out[2 * f], 0) << f;
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.GetStopTime(), 0);
    EXPECT_EQ(voice.Source().Position(), 450u);
}

TEST_F(MixEngine, VoiceScheduledOneSecondAheadIsSilentUntilItsTime) {
    // 882 and 441 divide 44100, but 1000 and 37 do not, so in those two cases the start lands
    // inside a block. The first sound must still be at frame 44100 every time.
    for (size_t block : {882u, 441u, 1000u, 37u}) {
        SCOPED_TRACE(block);
        cTestVoice voice(Ramp(3000), 2);
        const uint64_t start = Now();
        voice.Play(static_cast<int64_t>(start) + 44100);
        const auto out = Render(*mReader, 44100 + 1000, block);
        size_t firstSound = 0;
        while (firstSound < 45100 && out[2 * firstSound] == 0) ++firstSound;
        EXPECT_EQ(firstSound, 44100u);
        const auto ramp = Ramp(3000);
        for (size_t f = 0; f < 1000; ++f) ASSERT_EQ(out[2 * (44100 + f)], ramp[2 * f]) << f;
        // The clock is never reset between block sizes, so each pass reads its own start and
        // expects exactly 45100 frames more.
        EXPECT_EQ(Now(), start + 45100);
    }
}

TEST_F(MixEngine, ScheduleEdgeCases) {
    const auto ramp = Ramp(5000);
    {
        SCOPED_TRACE("start and stop inside one block");
        cTestVoice voice(Ramp(5000), 2);
        const int64_t now = static_cast<int64_t>(Now());
        voice.Play(now + 100);
        voice.Stop(now + 200);
        const auto out = Render(*mReader, 441, 441);
        for (size_t f = 0; f < 441; ++f) {
            // Started at 100 and stopped at 200, the voice is heard on frames 100 to 198. As with
            // a stop ten ahead, the stop frame is silent.
            const int16_t expect = f >= 100 && f < 199 ? ramp[2 * (f - 100)] : 0;
            ASSERT_EQ(out[2 * f], expect) << f;
        }
        EXPECT_FALSE(voice.IsPlaying());
    }
    {
        SCOPED_TRACE("a start time already passed begins at the next block's first frame");
        Render(*mReader, 441, 441);
        cTestVoice voice(Ramp(5000), 2);
        // A start 50 frames in the past begins at frame 0 of the next block, from the ramp's first
        // sample, without skipping 50 samples.
        voice.Play(static_cast<int64_t>(Now()) - 50);
        const auto out = Render(*mReader, 441, 441);
        for (size_t f = 0; f < 441; ++f) ASSERT_EQ(out[2 * f], ramp[2 * f]) << f;
    }
    {
        SCOPED_TRACE("a voice that runs out is freed");
        cTestVoice voice(Ramp(100), 2);
        voice.Play(Kest::kTimeNow);
        const auto out = Render(*mReader, 441, 441);
        // A 100-frame ramp ends after frame 99. Frame 100 is silent, and the voice is freed within
        // that same block.
        EXPECT_EQ(out[2 * 99], ramp[2 * 99]);
        EXPECT_EQ(out[2 * 100], 0);
        EXPECT_FALSE(voice.IsPlaying());
    }
    {
        SCOPED_TRACE("cancelled start never plays");
        cTestVoice voice(Ramp(5000), 2);
        voice.Play(static_cast<int64_t>(Now()) + 100);
        voice.CancelPlay();
        const auto out = Render(*mReader, 882, 441);
        for (int16_t v : out) ASSERT_EQ(v, 0);
    }
    {
        SCOPED_TRACE("a playing voice played again later keeps playing until then");
        cTestVoice voice(Ramp(5000), 2);
        voice.Play(Kest::kTimeNow);
        Render(*mReader, 100, 100);
        // A second Play at now + 50 on a voice already playing does not restart it. The ramp
        // continues from frame 100 across the whole block.
        voice.Play(static_cast<int64_t>(Now()) + 50);
        const auto out = Render(*mReader, 441, 441);
        for (size_t f = 0; f < 441; ++f) ASSERT_EQ(out[2 * f], ramp[2 * (100 + f)]) << f;
    }
    {
        SCOPED_TRACE("stop now and kill free at once");
        cTestVoice a(Ramp(5000), 2), b(Ramp(5000), 2);
        a.Play(Kest::kTimeNow);
        b.Play(Kest::kTimeNow);
        a.StopNow();
        // A stop at the current clock time frees the voice at once, the same as StopNow, so the
        // block is silent.
        b.Stop(static_cast<int64_t>(Now()));
        EXPECT_FALSE(a.IsPlaying());
        EXPECT_FALSE(b.IsPlaying());
        const auto out = Render(*mReader, 441, 441);
        for (int16_t v : out) ASSERT_EQ(v, 0);
    }
}

// [SECTION] Sends, returns and controls

TEST_F(MixEngine, ReturnReceivesTheSendThroughItsEffectsInTheSameBlock) {
    struct Case {
        float level;
        int16_t expect;
    } cases[] = {{0.5f, 2000}, {0.25f, 1500}, {0.0f, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto bus = MakeBus();
        cDoubler doubler;
        cBusMixer ret(kMixFormat);
        ret.GetEffectsChain().AddPlugin(&doubler);
        ret.SetOutput(bus.get());
        bus->SetSendReturn(1, &ret);
        cTestVoice voice(Constant(2000, 1000, 1000), 2, bus.get());
        voice.SetSendLevel(1, c.level);
        voice.Play(Kest::kTimeNow);
        const auto out = Render(*mReader, 441, 441);
        for (size_t f = 0; f < 441; ++f) ASSERT_EQ(out[2 * f], c.expect) << f;
        EXPECT_GT(doubler.mCalls, 0);
        voice.Kill();
    }
}

TEST_F(MixEngine, AVoiceEndingInsideABlockStillSendsItsLastPartialBlock) {
    struct Case {
        const char* what;
        size_t clipFrames; // the voice's samples
        int64_t stopAhead; // 0: none
        size_t heard;      // frames of the block the voice fills
    } cases[] = {{"its samples run out", 300, 0, 300}, {"its stop falls inside", 5000, 200, 199}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bus = MakeBus();
        cDoubler doubler;
        cBusMixer ret(kMixFormat);
        ret.GetEffectsChain().AddPlugin(&doubler);
        ret.SetOutput(bus.get());
        bus->SetSendReturn(0, &ret);
        cTestVoice voice(Constant(c.clipFrames, 1000, 1000), 2, bus.get());
        voice.SetSendLevel(0, 0.5f);
        voice.Play(Kest::kTimeNow);
        if (c.stopAhead != 0) voice.Stop(static_cast<int64_t>(Now()) + c.stopAhead);
        const auto out = Render(*mReader, 441, 441);
        // The voice plus its send doubled by the return: 1000 + 2 x 0.5 x 1000.
        for (size_t f = 0; f < c.heard; ++f) ASSERT_EQ(out[2 * f], 2000) << f;
        for (size_t f = c.heard; f < 441; ++f) ASSERT_EQ(out[2 * f], 0) << f;
        EXPECT_FALSE(voice.IsPlaying());
        // The return has let go of the voice, and the next block hears nothing of it.
        EXPECT_EQ(ret.RemoveSendSource(0, &voice), 2);
        const auto next = Render(*mReader, 441, 441);
        for (size_t f = 0; f < 441; ++f) ASSERT_EQ(next[2 * f], 0) << f;
    }
}

TEST_F(MixEngine, ControlStatesNeverFallBack) {
    cBusMixer bus(kMixFormat);
    cWaveMixer* volume = bus.GetControl(Kest::Key::kVolume);
    ASSERT_NE(volume, nullptr);
    int state = -1;
    auto stateAfterPrepare = [&] {
        bus.Prepare();
        volume->GetState(state);
        return state;
    };
    // The volume control is idle before any set. It becomes constant once a value is set, and
    // stays constant after a return to 1.0 instead of falling back to idle.
    EXPECT_EQ(stateAfterPrepare(), cIWaveSource::kStateIdle);
    bus.SetVolume(0.5f);
    EXPECT_EQ(stateAfterPrepare(), cIWaveSource::kStateConstant);
    bus.SetVolume(1.0f);
    EXPECT_EQ(stateAfterPrepare(), cIWaveSource::kStateConstant);
    float value = 0;
    volume->GetValue(value, 10);
    EXPECT_EQ(value, 1.0f);

    // A further constant source (automation) multiplies in.
    cStaticValueWaveSource automation(0.0f);
    automation.SetValue(0.5f);
    bus.AddControlSource(Kest::Key::kVolume, &automation);
    bus.SetVolume(0.5f);
    bus.Prepare();
    volume->GetValue(value, 10);
    // The automation's 0.5 times the bus volume's 0.5 gives 0.25.
    EXPECT_EQ(value, 0.25f);

    // The bus refuses "Tempo" with 2 but takes pitch. A second AddSource of the same source
    // returns 9, and a second RemoveSource returns 2.
    EXPECT_EQ(bus.SetParameter(Kest::HashString("Tempo"), 1.0f, false), 2);
    EXPECT_EQ(bus.SetParameter(Kest::Key::kPitch, 1.5f, false), 0);
    cStaticValueWaveSource other(1.0f);
    EXPECT_EQ(bus.AddSource(&other), 0);
    EXPECT_EQ(bus.AddSource(&other), 9);
    EXPECT_TRUE(bus.HasSource(&other));
    EXPECT_EQ(bus.RemoveSource(&other), 0);
    EXPECT_EQ(bus.RemoveSource(&other), 2);
    uint32_t position = 0;
    EXPECT_EQ(bus.GetPendingPlayPosition(position), 3);
}

TEST_F(MixEngine, OutputLevelAndTeardownInAnyOrder) {
    auto bus = MakeBus();
    auto voice = std::make_unique<cTestVoice>(Constant(2000, 1000, 500), 2, bus.get());
    voice->Play(Kest::kTimeNow);
    Render(*mReader, 441, 441);
    float level = 0;
    // The levels are those of the constant channels, 1000 left and 500 right. Reading with true
    // clears the stored level, so the next read of that channel gives 0.
    EXPECT_EQ(voice->GetOutputLevel(0, level, false), 0);
    EXPECT_EQ(level, 1000.0f);
    EXPECT_EQ(voice->GetOutputLevel(1, level, true), 0);
    EXPECT_EQ(level, 500.0f);
    voice->GetOutputLevel(1, level, false);
    EXPECT_EQ(level, 0.0f);
    // The bus goes first: the voice forgets it and can still be killed and freed safely.
    bus.reset();
    EXPECT_EQ(voice->GetOutput(), nullptr);
    voice->Kill();
    Render(*mReader, 441, 441);
}

TEST_F(MixEngine, PassHookStartNotifyAndRerouting) {
    // The master's state question runs the pass update, which ends by preparing the tree.
    struct cPass : Kest::cIUpdate {
        cBusMixer* mMaster = nullptr;
        int mCalls = 0;
        int Update() override {
            ++mCalls;
            // Update returns Prepare's result, which shows that one rendered block ran the hook
            // exactly once.
            return mMaster->Prepare();
        }
    } pass;
    pass.mMaster = mMaster;
    mMaster->SetUpdateHook(&pass);

    struct cListener : Kest::cIMixNotify {
        std::vector<uint64_t> mStarts;
        // Records the clock time passed to each mix start.
        void OnMixStart(uint64_t t) override { mStarts.push_back(t); }
    } listener;

    auto busA = MakeBus();
    auto busB = MakeBus();
    busB->SetVolume(0.5f);
    cTestVoice voice(Constant(5000, 1000, 1000), 2, busA.get());
    voice.AddMixNotify(&listener);
    // Adding the same listener twice returns 9, the same code as a duplicate AddSource.
    EXPECT_EQ(voice.AddMixNotify(&listener), 9);
    const uint64_t start = Now() + 100;
    voice.Play(static_cast<int64_t>(start));
    auto out = Render(*mReader, 441, 441);
    EXPECT_EQ(pass.mCalls, 1);
    // The start is reported at its exact frame, 100 frames into the block, not at the block's
    // first frame. Frame 100 of the output carries the voice's 1000.
    EXPECT_EQ(listener.mStarts, (std::vector<uint64_t>{start}));
    EXPECT_EQ(out[2 * 100], 1000);

    // Moving a playing voice to another bus keeps it playing there.
    voice.SetOutput(busB.get());
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_FALSE(busA->HasSource(&voice));
    EXPECT_TRUE(busB->HasSource(&voice));
    out = Render(*mReader, 441, 441);
    // On busB, the voice's 1000 is halved by the bus volume to 500 from the block's first frame.
    EXPECT_EQ(out[0], 500);
    mMaster->SetUpdateHook(nullptr);
}

TEST_F(MixEngine, SendLevelsConnectAndDisconnectTheirSends) {
    auto bus = MakeBus();
    cBusMixer ret(kMixFormat);
    ret.SetOutput(bus.get());
    bus->SetSendReturn(2, &ret);
    cTestVoice voice(Constant(5000, 1000, 1000), 2, bus.get());
    voice.SetSendLevel(2, 0.5f); // not connected yet: nothing to join
    voice.Play(Kest::kTimeNow);
    cBusMixer* found = nullptr;
    // The send to return 2 connects on play. Looking it up finds the bus set with SetSendReturn.
    EXPECT_EQ(voice.GetOutputSendReturn(2, found), 0);
    EXPECT_EQ(found, &ret);
    EXPECT_EQ(ret.AddSendSource(2, &voice), 9); // joined on connect
    voice.SetSendLevel(2, 0.0f);
    EXPECT_EQ(ret.RemoveSendSource(2, &voice), 2); // left when the level fell to 0
    voice.SetSendLevel(2, 0.7f);
    EXPECT_EQ(voice.GetSendLevel(2), 0.7f);
    voice.Kill();
    EXPECT_EQ(ret.RemoveSendSource(2, &voice), 2); // a disconnect leaves every send
    // Send index 4 is refused with 2, while 0, 1 and 2 are used elsewhere in this file.
    EXPECT_EQ(voice.SetSendLevel(4, 1.0f), 2);
}
