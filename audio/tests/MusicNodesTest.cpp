// Tests of the music nodes: track timelines and loops, arrangement fades and arguments, clip players
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "mix/MixClock.h"
#include "music/Arrangement.h"
#include "music/ClipPlayer.h"
#include "music/TrackPlayer.h"
#include "testing/MusicTestGraph.h"

using namespace Kest;
using Kest::test::cMusicFakeSound;
using Kest::test::cMusicTestGraph;
using Times = std::vector<int64_t>;

namespace {

// Key under which the fake box records volume in mLastParameters; the track and arrangement tests
// read and set volume by this hash.
constexpr uint32_t kMusicVolume = HashString("Volume");

// A song: arrangement "Song" over track "Track" holding loop box "Box" at 44100-88200.
class MusicNodesTest : public ::testing::Test {
protected:
    // The extra keys are written into the stored patches after AddPatch. The tests call Song() or
    // Track() only after this returns, so the keys are already set when those nodes are fetched.
    void MakeSong(cMusicTestGraph::Keys arrangementKeys = {}, cMusicTestGraph::Keys trackKeys = {}) {
        mGraph.AddFake("Box", "LoopBox", {{"TimeLineStartPosition", 44100}, {"TimeLineEndPosition", 88200}});
        mGraph.AddPatch("Track", "TrackPlayer", {{"SoundList", {"Box"}}});
        for (const auto& [key, value] : trackKeys)
            cMusicTestGraph::Set(mGraph.mPatches[HashString("Track")], key, value);
        mGraph.AddPatch("Song", "Arrangement", {{"SoundList", {"Track"}}});
        for (const auto& [key, value] : arrangementKeys)
            cMusicTestGraph::Set(mGraph.mPatches[HashString("Song")], key, value);
    }
    cArrangement& Song() { return mGraph.Node<cArrangement>("Song"); }
    cTrackPlayer& Track() { return mGraph.Node<cTrackPlayer>("Track"); }
    cMusicFakeSound& Box() { return mGraph.Fake("Box"); }
    // Reads the global mix clock, which the graph's passes and RunUntil move forward.
    int64_t Now() const { return static_cast<int64_t>(KestMix::GetMixClock()); }

    cMusicTestGraph mGraph;
};

} // namespace

TEST_F(MusicNodesTest, TrackStartsItsClipsOnTheTimeline) {
    struct Case {
        const char* name;
        uint32_t pending;
        int64_t playAhead;
        Times plays;
        Times stops;
    };
    // Each case is derived from the box at 44100–88200. Playing 44100 ahead shifts both ends by
    // 44100. Starting from pending position 22050 puts the box 22050 away, so it plays at 22050
    // and stops 44100 later, at 66150.
    const Case cases[] = {
        {"from position 0", 0, 0, {44100}, {88200}},
        {"from position 0, one second later", 0, 44100, {88200}, {132300}},
        {"from pending position 22050", 22050, 0, {22050}, {66150}},
    };
    for (const Case& c : cases) {
        cMusicTestGraph graph;
        graph.AddFake("Box", "LoopBox", {{"TimeLineStartPosition", 44100}, {"TimeLineEndPosition", 88200}});
        graph.AddPatch("Track", "TrackPlayer", {{"SoundList", {"Box"}}});
        auto& track = graph.Node<cTrackPlayer>("Track");
        ASSERT_EQ(track.GetClipCount(), 1u) << c.name;
        track.SetPendingPlayPosition(c.pending);
        // Play returns 0 on success; the clip count is checked first so the timeline holds exactly
        // the one box.
        ASSERT_EQ(track.Play(c.playAhead), 0) << c.name;
        graph.RunUntil(300000);
        EXPECT_EQ(graph.Fake("Box").Times("Play"), c.plays) << c.name;
        EXPECT_EQ(graph.Fake("Box").Times("Stop"), c.stops) << c.name;
    }
}

TEST_F(MusicNodesTest, LoopingTrackReplaysItsClipAndReportsItsPosition) {
    // The track loops 0–88200, so the box at 44100 replays every 88200 frames: 44100, 132300 and
    // 220500.
    MakeSong({}, {{"TimeLineLoopEnabled", true}, {"TimeLineLoopStartPosition", 0}, {"TimeLineLoopEndPosition", 88200}});
    Track().SetPendingPlayPosition(0);
    Track().Play(kTimeNow);
    mGraph.RunUntil(200000);
    EXPECT_EQ(Box().Times("Play"), (Times{44100, 132300, 220500}));
    uint32_t position = 0;
    ASSERT_EQ(Track().GetCurrentPosition(position), 0);
    // The track started at clock 0 and loops every 88200 frames, so its position is the clock
    // modulo 88200.
    EXPECT_EQ(position, static_cast<uint32_t>(Now() % 88200));
}

TEST_F(MusicNodesTest, TrackStopCancelsAFutureStartOrCutsThePlayingClip) {
    MakeSong();
    Track().SetPendingPlayPosition(0);
    Track().Play(kTimeNow);
    mGraph.RunUntil(20000);
    // Stop at 30000 comes before the box's start at 44100, so the box's pending start is cancelled
    // and the track leaves the registry.
    Track().Stop(30000);
    mGraph.RunUntil(200000);
    EXPECT_EQ(Box().Times("Cancel").size(), 1u);
    EXPECT_FALSE(Track().IsRegistered());

    cMusicTestGraph graph;
    graph.AddFake("Box", "LoopBox", {{"TimeLineStartPosition", 44100}, {"TimeLineEndPosition", 88200}});
    graph.AddPatch("Track", "TrackPlayer", {{"SoundList", {"Box"}}});
    auto& track = graph.Node<cTrackPlayer>("Track");
    track.SetPendingPlayPosition(0);
    track.Play(kTimeNow);
    graph.RunUntil(50000);
    // Here the box is already playing since 44100. Stop at 60000 adds a Stop after the one
    // scheduled at 88200, and nothing is cancelled.
    track.Stop(60000);
    graph.RunUntil(200000);
    EXPECT_EQ(graph.Fake("Box").Times("Stop"), (Times{88200, 60000}));
    EXPECT_TRUE(graph.Fake("Box").Times("Cancel").empty());
}

TEST_F(MusicNodesTest, KillReachesTheClipsUnlessTheTrackKeepsThem) {
    // With DontKillChildren set, Kill still unregisters the track but leaves the box untouched, so
    // the track keeps reporting that it plays.
    for (bool keep : {false, true}) {
        cMusicTestGraph graph;
        graph.AddFake("Box", "LoopBox", {{"TimeLineStartPosition", 0}, {"TimeLineEndPosition", 88200}});
        graph.AddPatch("Track", "TrackPlayer", {{"SoundList", {"Box"}}, {"DontKillChildren", keep}});
        auto& track = graph.Node<cTrackPlayer>("Track");
        track.Play(kTimeNow);
        graph.RunUntil(10000);
        ASSERT_TRUE(track.IsPlaying());
        track.Kill();
        EXPECT_FALSE(track.IsRegistered());
        EXPECT_EQ(graph.Fake("Box").Times("Kill").empty(), keep) << keep;
        EXPECT_EQ(track.IsPlaying(), keep) << keep;
    }
}

TEST_F(MusicNodesTest, ArrangementStoppedNowFadesOutSquaredThenKills) {
    // A fade time of 500 ms gives a 22050-frame ramp once the song is stopped at the current time.
    MakeSong({{"MasterModeFadeTime", 500}});
    Song().Play(kTimeNow);
    mGraph.RunUntil(50000);
    ASSERT_TRUE(Song().IsPlaying());
    EXPECT_FLOAT_EQ(Box().mLastParameters[kMusicVolume], 1.0f);

    const int64_t stopAt = Now();
    Song().Stop(stopAt);
    // Each pass: the ramp moves to the pass's time, then the block is mixed.
    while (Now() < stopAt + 22050) {
        mGraph.Pass();
        // The ramp in a pass is advanced to Now() - 882, the pass's own time. Passes at or before
        // stopAt still play at full level. Example: the ramp at stopAt + 882 gives level 1 -
        // 882/22050 = 0.96 and volume 0.9216.
        if (Now() - 882 <= stopAt) continue;
        const double k = static_cast<double>(Now() - 882 - stopAt);
        const double level = k >= 22050 ? 0.0 : 1.0 - k / 22050.0;
        EXPECT_NEAR(Box().mLastParameters[kMusicVolume], level * level, 1e-6) << k;
    }
    // The extra 2000 frames let the ramp reach its end, after which the song kills its box and
    // unregisters.
    mGraph.RunUntil(static_cast<uint64_t>(Now() + 2000));
    EXPECT_FALSE(Box().Times("Kill").empty());
    EXPECT_FALSE(Song().IsRegistered());
    EXPECT_FALSE(Song().IsPlaying());
}

TEST_F(MusicNodesTest, ArrangementStoppedLaterStopsThenWithoutFade) {
    MakeSong({{"MasterModeFadeTime", 500}});
    Song().Play(kTimeNow);
    mGraph.RunUntil(50000);
    // A stop at 60000 lies in the future, after about 50000. It becomes a plain Stop on the box
    // with no fade, so the volume stays 1 and nothing is killed.
    Song().Stop(60000);
    mGraph.RunUntil(100000);
    EXPECT_EQ(Box().Times("Stop"), (Times{88200, 60000}));
    EXPECT_FLOAT_EQ(Box().mLastParameters[kMusicVolume], 1.0f);
    EXPECT_TRUE(Box().Times("Kill").empty());
}

TEST_F(MusicNodesTest, ArrangementArgumentsAreSharedBelowIt) {
    MakeSong();
    cPropertySet* own = nullptr;
    // GetArgumentSet hands out the arrangement's own set; index 0 is written before playing to
    // check that the same set is seen below.
    Song().GetArgumentSet(own);
    ASSERT_NE(own, nullptr);
    (*own)[0].SetFloat(0.25f);
    Song().Play(kTimeNow);
    mGraph.RunUntil(50000);
    cPropertySet* seen = nullptr;
    Track().GetArgumentSet(seen);
    // Once playing, the track and the box return the very pointer the arrangement owns, not
    // copies.
    EXPECT_EQ(seen, own);
    Box().GetArgumentSet(seen);
    EXPECT_EQ(seen, own);
}

TEST_F(MusicNodesTest, ClipPlayerHandsItsRegionToTheArrangement) {
    MakeSong();
    // Sync is disabled so the clip starts the song at once, with region 22050–176400 and loop
    // enabled but no loop points.
    mGraph.AddPatch("Clip", "ArrangementClip",
                    {{"ResourceName", "Song"},
                     {"SourceModeSyncEnabled", false},
                     {"ResourceStartPosition", 22050},
                     {"ResourceEndPosition", 176400},
                     {"TimeLineLoopEnabled", true}});
    auto& clip = mGraph.Node<cClipPlayer>("Clip");
    ASSERT_EQ(clip.Play(kTimeNow), 0);
    const auto& timeline = Track().GetTimeline();
    EXPECT_EQ(timeline.start, 22050u);
    EXPECT_EQ(timeline.end, 176400u);
    EXPECT_EQ(timeline.loopStart, 22050u); // no loop keys: the region itself
    EXPECT_EQ(timeline.loopEnd, 176400u);
    EXPECT_TRUE(timeline.loopEnabled);
    mGraph.RunUntil(200000);
    // From 22050 the clip at 44100 is 22050 away; the loop brings it back every 154350.
    EXPECT_EQ(Box().Times("Play"), (Times{22050, 176400, 330750}));
    EXPECT_TRUE(clip.IsPlaying());
    uint32_t position = 0;
    EXPECT_EQ(clip.GetCurrentPosition(position), 0);
}

// With no ResourceName every call answers 2. GetCurrentPosition also zeroes its output,
// overwriting the 7.
TEST_F(MusicNodesTest, ClipPlayerWithoutResourceAnswersNotFound) {
    mGraph.AddPatch("Lonely", "ArrangementClip", {{"SourceModeSyncEnabled", false}});
    auto& clip = mGraph.Node<cClipPlayer>("Lonely");
    EXPECT_EQ(clip.Stop(0), 2);
    EXPECT_EQ(clip.Play(kTimeNow), 2);
    EXPECT_EQ(clip.Fade(100.0f, false, true, 0), 2);
    EXPECT_FALSE(clip.IsPlaying());
    uint32_t position = 7;
    EXPECT_EQ(clip.GetCurrentPosition(position), 2);
    EXPECT_EQ(position, 0u);
}

TEST_F(MusicNodesTest, SyncedClipsSwitchSongsOnTheMeasureWithAFade) {
    // Song fades over 100 ms when replaced. Song2's box sits at 0, so its first Play marks exactly
    // when Song2 started.
    MakeSong({{"MasterModeFadeTime", 100}});
    mGraph.AddFake("Box2", "LoopBox", {{"TimeLineStartPosition", 0}, {"TimeLineEndPosition", 88200}});
    mGraph.AddPatch("Track2", "TrackPlayer", {{"SoundList", {"Box2"}}});
    mGraph.AddPatch("Song2", "Arrangement", {{"SoundList", {"Track2"}}});
    mGraph.AddPatch("First", "ArrangementClip",
                    {{"ResourceName", "Song"}, {"TimeLineLoopEnabled", true}, {"ResourceEndPosition", 88200}});
    mGraph.AddPatch("Second", "ArrangementClip",
                    {{"ResourceName", "Song2"}, {"TimeLineLoopEnabled", true}, {"ResourceEndPosition", 88200}});
    mGraph.Sound("First")->Play(kTimeNow);
    mGraph.RunUntil(150000);
    ASSERT_TRUE(Song().IsPlaying());
    // At 150000 the leader Song is mid-measure, so Second waits for the grid instead of starting
    // now.
    mGraph.Sound("Second")->Play(kTimeNow);
    mGraph.RunUntil(400000);
    // The leader loops 0-88200 and counts from origin -1: the next measure
    // boundary lies one sample before 176400.
    EXPECT_EQ(mGraph.Fake("Box2").Times("Play").front(), 176399);
    EXPECT_FALSE(Box().Times("Kill").empty()); // faded over 100 ms, then killed
    EXPECT_FALSE(Song().IsPlaying());
    EXPECT_TRUE(mGraph.Node<cArrangement>("Song2").IsPlaying());
}

// Chain under test: the box feeds FX Bus, and FX Bus feeds the bus of the track's mixer channel
// "Music", which is Music Bus.
TEST_F(MusicNodesTest, InsertEffectsPassTheTrackThroughItsInsertBusIntoItsOwnBus) {
    cMusicFakeSound& fxBus = mGraph.AddFake("FX Bus", "Bus", {});
    mGraph.AddPatch("Music Bus", "Bus", {});
    mGraph.AddPatch("Music", "MixerChannel", {{"ChildName", "Music Bus"}});
    mGraph.AddPatch("Echo", "VstProgram", {{"Index", 1}});
    mGraph.AddFake("Box", "LoopBox", {{"TimeLineStartPosition", 0}, {"TimeLineEndPosition", 88200}});
    mGraph.AddPatch("Track", "TrackPlayer",
                    {{"SoundList", {"Box"}},
                     {"InsertBus", "FX Bus"},
                     {"InsertEffects", {"Echo"}},
                     {"OutputBusMixerChannel", "Music"}});
    cTrackPlayer& track = Track();
    uint32_t bus = 0;
    // The insert bus feeds the bus the track's channel names, not itself.
    ASSERT_EQ(fxBus.GetOutputBus(bus), 0);
    EXPECT_EQ(bus, HashString("Music Bus"));
    ASSERT_EQ(Box().GetOutputBus(bus), 0);
    EXPECT_EQ(bus, HashString("FX Bus"));
    // Mix parameters of the track go to the insert bus.
    track.SetParameter(kMusicVolume, 0.5f, true);
    EXPECT_FLOAT_EQ(fxBus.mLastParameters[kMusicVolume], 0.5f);
    EXPECT_EQ(Box().mLastParameters.count(kMusicVolume), 0u);
}
