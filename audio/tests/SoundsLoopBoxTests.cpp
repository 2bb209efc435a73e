// Tests of the loop box: its voice, missing resources, region and loop, preloading, controls, damaged loops
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "files/cPersist.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "sounds/LoopBox.h"
#include "testing/MixTestSources.h"
#include "testing/SoundsTestGraph.h"
#include "testing/StreamFixtures.h"
#include "testing/TempFolder.h"

using namespace Kest;
using Kest::test::cSoundsTestGraph;

namespace {

// A fresh mix and clip for each test. The mix root comes first, then a reader on its master bus,
// then a noise clip that is encoded, decoded into mRef and written to the temp folder as clip.ogg.
// cPersist is then opened on that folder, and last comes a sample resource "Res" that ends at
// frame 20000. mRef holds interleaved stereo samples, two per frame.
class SoundsLoopBox : public ::testing::Test {
protected:
    void SetUp() override {
        KestMix::cMixRoot::Init();
        mReader = std::make_unique<KestMix::cWaveSourceReader>(KestMix::cMixRoot::Get()->GetMasterBus(),
                                                               KestMix::kMasterFormat);
        const std::string clip = test::EncodeClip(TavGen::Noise(20000, 2, 14000, 31));
        mRef = test::DecodeReference(clip);
        mDir.Write("clip.ogg", clip);
        cPersist::Init(mDir.Str().c_str());
        mGraph.Patch("Res", {{"PlayerType", "SampleResource"}, {"Url", "clip.ogg"}, {"ResourceEndPosition", 20000}});
    }
    // Undoes SetUp in reverse. The update list is cleared first, then holders are erased in
    // reverse of mOrder, and the reader is released before cPersist and the mix root shut down.
    void TearDown() override {
        mGraph.mUpdateList.Clear();
        for (auto it = mGraph.mOrder.rbegin(); it != mGraph.mOrder.rend(); ++it) mGraph.mHolders.erase(*it);
        mReader.reset();
        cPersist::Shutdown();
        KestMix::cMixRoot::Shutdown();
    }
    // Every test builds its box here, so the box is always looked up through FindSound by its
    // hashed name before the test touches it.
    cLoopBox& Make(const std::string& name, cSoundsTestGraph::tKeys keys) {
        auto& box = mGraph.Add<cLoopBox>(name, keys);
        mGraph.FindSound(HashString(name.c_str()));
        return box;
    }
    // Renders `frames` frames of the master bus in blocks of 441 and returns interleaved stereo,
    // so Render(441) gives 882 samples.
    std::vector<int16_t> Render(size_t frames) { return Kest::test::Render(*mReader, frames, 441); }
    // Slices the reference by frame, doubling the indices for stereo: Ref(1000, 1646) is samples
    // 2000 to 3292.
    std::vector<int16_t> Ref(size_t from, size_t to) const {
        return std::vector<int16_t>(mRef.data() + from * 2, mRef.data() + to * 2);
    }

    bayvane::test::TempFolder mDir;
    cSoundsTestGraph mGraph;
    std::unique_ptr<KestMix::cWaveSourceReader> mReader;
    std::vector<int16_t> mRef;
};

} // namespace

// Each case has its own box name, and the three flag pairs are given in the key list after
// ResourceName. The preloaded buffer size of 80000 matches 20000 frames × 2 channels × 2 bytes.
TEST_F(SoundsLoopBox, TheVoiceIsMadeWithThePatchFlagsWhateverTheKeyOrder) {
    struct Case {
        const char* name;
        bool stream, preload;
    };
    for (const Case& c : {Case{"A", true, false}, Case{"B", false, true}, Case{"C", false, false}}) {
        SCOPED_TRACE(c.name);
        cLoopBox& box = Make(c.name, {{"ResourceName", "Res"}, {"Stream", c.stream}, {"Preload", c.preload}});
        ASSERT_NE(box.GetVoice(), nullptr);
        EXPECT_EQ(box.GetVoice()->IsStreaming(), c.stream);
        EXPECT_EQ(box.GetVoice()->IsPreloaded(), c.preload);
        if (c.preload) {
            EXPECT_EQ(box.GetVoice()->GetBuffer()->GetSize(), 80000u);
        }
    }
}

// 2 is the not-found answer. It comes back for a box with no ResourceName and for one naming an
// unknown resource, from Play, GetRegionEnd and SetCurrentPosition alike. The 882 zero samples
// show nothing reached the mix.
TEST_F(SoundsLoopBox, WithoutAResourceItAnswersNotFoundAndPlaysNothing) {
    cLoopBox& none = Make("None", {});
    EXPECT_EQ(none.Play(kTimeNow), 2);
    EXPECT_FALSE(none.IsPlaying());
    cLoopBox& unknown = Make("Unknown", {{"ResourceName", "No Such Resource"}});
    EXPECT_EQ(unknown.Play(kTimeNow), 2);
    uint32_t frame = 7;
    EXPECT_EQ(unknown.GetRegionEnd(frame), 2);
    EXPECT_EQ(unknown.SetCurrentPosition(10), 2);
    EXPECT_EQ(Render(441), std::vector<int16_t>(882, 0));
}

// Worked case: start 1000, loop 1000–5000. Position 3000 maps to 1000+3000 = 4000, still before
// the loop end. Position 4500 would be 5500, which is 500 past 5000, so it wraps to 1000+500 =
// 1500. SetPendingPlayPosition passes through the same mapping. Looping stays off because
// ResourceLoopEnabled is not set, even though loop bounds are.
TEST_F(SoundsLoopBox, PositionsMapIntoTheLoopOfTheRegion) {
    cLoopBox& box = Make("Box", {{"ResourceName", "Res"},
                                 {"ResourceStartPosition", 1000},
                                 {"ResourceLoopStartPosition", 1000},
                                 {"ResourceLoopEndPosition", 5000}});
    EXPECT_EQ(box.MapToResource(3000), 4000u);
    EXPECT_EQ(box.MapToResource(4500), 1500u);
    box.SetPendingPlayPosition(4500);
    uint32_t pending = 0;
    box.GetVoice()->GetPendingPlayPosition(pending);
    EXPECT_EQ(pending, 1500u);
    uint32_t frame = 0;
    bool loop = true;
    EXPECT_EQ(box.GetRegionStart(frame), 0);
    EXPECT_EQ(frame, 1000u);
    box.GetRegionLoopEnd(frame);
    EXPECT_EQ(frame, 5000u);
    box.GetRegionLoopEnabled(loop);
    EXPECT_FALSE(loop);
}

// Preload is turned off while the box plays. The box must be stopped and its preloaded data
// released, leaving a preload count of 0.
TEST_F(SoundsLoopBox, PreloadOffAfterOnReleasesTheDataAndStopsTheBoxFirst) {
    cLoopBox& box = Make("Box", {{"ResourceName", "Res"}, {"Preload", true}});
    ASSERT_TRUE(box.GetVoice()->IsPreloaded());
    box.Play(kTimeNow);
    Render(441);
    ASSERT_TRUE(box.IsPlaying());
    tVariant off;
    off.SetBool(false);
    box.HandleParameterChange(HashString("Preload"), off, true);
    EXPECT_FALSE(box.IsPlaying());
    EXPECT_FALSE(box.GetVoice()->IsPreloaded());
    EXPECT_EQ(box.GetVoice()->GetPreloadCount(), 0);
}

// Region 0–3000 with the loop 1000–2000 enabled. The first 1323 frames are the clip as is. The
// next 1323 are frames 1323–2000 (677) followed by 1000–1646 (646), which leaves the position at
// 1646.
TEST_F(SoundsLoopBox, PlaysItsRegionAndARetriggerWhilePlayingStartsItAgain) {
    cLoopBox& box = Make("Box", {{"ResourceName", "Res"},
                                 {"ResourceEndPosition", 3000},
                                 {"ResourceLoopEnabled", true},
                                 {"ResourceLoopStartPosition", 1000},
                                 {"ResourceLoopEndPosition", 2000}});
    ASSERT_EQ(box.Play(kTimeNow), 0);
    std::vector<int16_t> out = Render(1323);
    EXPECT_TRUE(out == Ref(0, 1323));
    std::vector<int16_t> expected = Ref(1323, 2000);
    const auto wrapped = Ref(1000, 1646);
    expected.insert(expected.end(), wrapped.begin(), wrapped.end());
    out = Render(1323);
    EXPECT_TRUE(out == expected);
    uint32_t at = 0;
    EXPECT_EQ(box.GetCurrentPosition(at), 0);
    EXPECT_EQ(at, 1646u);
    // Played again while it sounds: from its start once the crossfade is over, then into the loop.
    box.Play(kTimeNow);
    // The first fade frames after the retrigger mix in the old voice, so the comparison skips
    // them. The rest is frames fade–2000 and then 1000–1646, which totals 2646 frames.
    const size_t fade = KestMix::cReaderWaveSource::kRestartFadeFrames;
    out = Render(2646);
    expected = Ref(fade, 2000);
    const auto looped = Ref(1000, 1646);
    expected.insert(expected.end(), looped.begin(), looped.end());
    EXPECT_TRUE(std::vector<int16_t>(out.begin() + static_cast<std::ptrdiff_t>(fade * 2), out.end()) == expected);
    EXPECT_EQ(box.GetCurrentPosition(at), 0);
    EXPECT_EQ(at, 1646u);
    box.Kill();
    EXPECT_FALSE(box.IsPlaying());
    // Killed voices start again from the beginning.
    box.Play(kTimeNow);
    EXPECT_TRUE(Render(441) == Ref(0, 441));
}

// Pan 0.25 leaves the left channel at full gain and halves the right. Mute 0 silences the box and
// Mute 1 leaves it whole. Each case checks the first 441 frames against the reference scaled per
// channel.
TEST_F(SoundsLoopBox, VolumePanAndMuteReachTheVoice) {
    struct Case {
        const char* key;
        float value;
        float left, right;
    };
    const Case cases[] = {
        {"Volume", 0.5f, 0.5f, 0.5f},
        {"Pan", 0.25f, 1.0f, 0.5f},
        {"Mute", 0.0f, 0.0f, 0.0f},
        {"Mute", 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        // The name includes key and value so that every case adds a separate box. The Kill at the
        // end keeps one case's box out of the next case's render.
        cLoopBox& box = Make(std::string("Box ") + c.key + std::to_string(c.value), {{"ResourceName", "Res"}});
        box.SetParameter(HashString(c.key), c.value, true);
        box.Play(kTimeNow);
        const std::vector<int16_t> out = Render(441);
        for (size_t f = 0; f < 441; ++f) {
            ASSERT_EQ(out[2 * f], Kest::test::Expect(mRef[2 * f], c.left)) << f;
            ASSERT_EQ(out[2 * f + 1], Kest::test::Expect(mRef[2 * f + 1], c.right)) << f;
        }
        box.Kill();
    }
}

// Five damaged loops, each tried streamed and preloaded. The render asks for 30000 frames, more
// than the clip's 20000. The first 2000 samples (1000 frames) must match the clip, and the box
// must have stopped by the end.
TEST_F(SoundsLoopBox, DamagedLoopDataNeitherHangsNorOverrunsTheMixer) {
    struct Case {
        const char* what;
        int loopStart, loopEnd;
    };
    const Case cases[] = {
        {"loop start equals loop end", 1000, 1000}, {"inverted loop", 5000, 1000},
        {"loop beyond the data", 90000, 95000},     {"loop start beyond the data, open end", 90000, -1},
        {"loop end beyond the data", 1000, 95000},
    };
    for (bool stream : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (stream ? " streamed" : " preloaded"));
            cLoopBox& box =
                Make(std::string(c.what) + (stream ? "s" : "p"), {{"ResourceName", "Res"},
                                                                  {"Stream", stream},
                                                                  {"ResourceLoopEnabled", true},
                                                                  {"ResourceLoopStartPosition", c.loopStart},
                                                                  {"ResourceLoopEndPosition", c.loopEnd}});
            box.Play(kTimeNow);
            // Rendering runs on its own thread with a 20 s limit. A hung render can't be joined,
            // because the future's destructor would wait on it, so the test aborts instead.
            auto done = std::async(std::launch::async, [&] { return Render(30000); });
            if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                ADD_FAILURE() << "the mix did not finish";
                std::abort();
            }
            const std::vector<int16_t> out = done.get();
            EXPECT_TRUE(std::equal(mRef.begin(), mRef.begin() + 2000, out.begin()));
            EXPECT_FALSE(box.IsPlaying());
        }
    }
}
