// Tests of the repeater: intervals, immediate start, random and infinite repeats, a paused mix
#include <gtest/gtest.h>

#include <set>

#include "sounds/RandomNumbers.h"
#include "sounds/Repeater.h"
#include "sounds/WallClock.h"
#include "testing/SoundsTestGraph.h"

using namespace Kest;
using Kest::test::cProbeNode;
using Kest::test::cSoundsTestGraph;

namespace {

// A repeater over a probe, on a wall clock the test moves by hand.
class SoundsRepeater : public ::testing::Test {
protected:
    // The wall clock reads mNow, so time moves only when RunUntil steps it. TearDown restores the
    // steady clock with an empty source.
    void SetUp() override {
        SetWallClockSource([this] { return mNow; });
    }
    void TearDown() override { SetWallClockSource({}); }

    // Always adds "Voice" and "Again" to the given graph, so a test needing two repeaters uses two
    // graphs. The extra keys are written into Again's patch after Add and before FindSound.
    cRepeater& Make(cSoundsTestGraph& graph, cSoundsTestGraph::tKeys keys) {
        graph.Add<cProbeNode>("Voice", {});
        auto& repeater = graph.Add<cRepeater>("Again", {{"ChildName", "Voice"}, {"Enabled", true}});
        for (const auto& [key, value] : keys) cSoundsTestGraph::Set(graph.mPatches[HashString("Again")], key, value);
        graph.FindSound(HashString("Again"));
        return repeater;
    }
    // Ticks every 20 ms up to `until`; the child's sound lasts `length` ms from each play.
    void RunUntil(cSoundsTestGraph& graph, uint32_t until, uint32_t length) {
        // Each 20 ms step first ends the child if `length` ms have passed since its last play,
        // then ticks. A play is recorded when mPlays rose during that tick. The loop includes
        // `until`.
        cProbeNode& voice = graph.Get<cProbeNode>("Voice");
        for (; mNow <= until; mNow += 20) {
            if (voice.IsPlaying() && mNow - mPlayedAt >= length) voice.Finish();
            const int before = voice.mPlays;
            graph.Tick();
            if (voice.mPlays != before) {
                mPlayedAt = mNow;
                mPlayTimes.push_back(mNow);
            }
        }
    }

    // Time starts at 1000, so a play due at the first tick is recorded at 1000.
    uint32_t mNow = 1000;
    uint32_t mPlayedAt = 0;
    std::vector<uint32_t> mPlayTimes;
};

} // namespace

// Play itself starts nothing. Three repeats at 500 ms give plays at 1000, 1500 and 2000. When the
// last 100 ms play ends, the repeater stops and is no longer registered.
TEST_F(SoundsRepeater, PlaysAtTheFirstTickThenAfterEachIntervalAndStopsWhenTheLastPlayEnds) {
    cSoundsTestGraph graph;
    cRepeater& repeater = Make(graph, {{"RepeatsMin", 3}, {"RepeatsMax", 3}, {"IntervalMin", 500}});
    ASSERT_EQ(repeater.Play(kTimeNow), 0);
    EXPECT_EQ(graph.Get<cProbeNode>("Voice").mPlays, 0); // nothing at once
    EXPECT_TRUE(repeater.IsPlaying());
    RunUntil(graph, 4000, 100);
    EXPECT_EQ(mPlayTimes, (std::vector<uint32_t>{1000, 1500, 2000}));
    EXPECT_FALSE(repeater.IsPlaying());
    EXPECT_FALSE(repeater.IsRegistered());
}

// With Immediate set, the first play waits one interval: 1000+300 = 1300, then 1600.
TEST_F(SoundsRepeater, ImmediateWaitsOneIntervalFirst) {
    cSoundsTestGraph graph;
    cRepeater& repeater =
        Make(graph, {{"RepeatsMin", 2}, {"RepeatsMax", 2}, {"IntervalMin", 300}, {"Immediate", true}});
    repeater.Play(kTimeNow);
    RunUntil(graph, 3000, 50);
    EXPECT_EQ(mPlayTimes, (std::vector<uint32_t>{1300, 1600}));
}

// Plays are at 1000, 1300 and 1600. The 1300 one falls while the child sounds until 1500, so it
// uses up a repeat without a play and only two are heard.
TEST_F(SoundsRepeater, ARepetitionDueWhileTheChildPlaysIsCountedButDoesNotRestartIt) {
    cSoundsTestGraph graph;
    cRepeater& repeater = Make(graph, {{"RepeatsMin", 3}, {"RepeatsMax", 3}, {"IntervalMin", 300}});
    repeater.Play(kTimeNow);
    // Each play lasts 500 ms: the repetition at 1300 falls inside the first and is used up.
    RunUntil(graph, 5000, 500);
    EXPECT_EQ(mPlayTimes, (std::vector<uint32_t>{1000, 1600}));
    EXPECT_FALSE(repeater.IsPlaying());
}

// Forty seeds with 2–5 repeats and 100–400 ms gaps. Each run plays 2 to 4 times, and across the
// seeds exactly 2, 3 and 4 occur. Gaps may reach 420 because ticks are 20 ms apart.
TEST_F(SoundsRepeater, RandomRepeatsTwoToFivePlayTwoThreeOrFourTimes) {
    std::set<size_t> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandomNumbers(seed);
        cSoundsTestGraph graph;
        mNow = 1000;
        mPlayTimes.clear();
        cRepeater& repeater = Make(graph, {{"RepeatsMin", 2},
                                           {"RepeatsMax", 5},
                                           {"IntervalMin", 100},
                                           {"IntervalMax", 400},
                                           {"RandomRepeats", true},
                                           {"RandomInterval", true}});
        repeater.Play(kTimeNow);
        RunUntil(graph, 4000, 20);
        ASSERT_GE(mPlayTimes.size(), 2u) << seed;
        ASSERT_LE(mPlayTimes.size(), 4u) << seed;
        for (size_t i = 1; i < mPlayTimes.size(); ++i) {
            const uint32_t gap = mPlayTimes[i] - mPlayTimes[i - 1];
            EXPECT_GE(gap, 100u);
            EXPECT_LE(gap, 420u); // 400 at most, plus one 20 ms tick
        }
        seen.insert(mPlayTimes.size());
    }
    EXPECT_EQ(seen, (std::set<size_t>{2, 3, 4}));
}

// Every 100 ms from 1000 through 3000 inclusive gives 21 plays. Stop(0) stops the child once, and
// further ticks add no plays.
TEST_F(SoundsRepeater, InfiniteRepeatsUntilStoppedAndStopReachesTheChild) {
    cSoundsTestGraph graph;
    cRepeater& repeater = Make(graph, {{"IntervalMin", 100}, {"IntervalMax", 100}, {"Infinite", true}});
    repeater.Play(kTimeNow);
    RunUntil(graph, 3000, 20);
    EXPECT_EQ(mPlayTimes.size(), 21u);
    repeater.Stop(0);
    EXPECT_FALSE(repeater.IsPlaying());
    EXPECT_EQ(graph.Get<cProbeNode>("Voice").mStops, 1);
    RunUntil(graph, 4000, 20);
    EXPECT_EQ(mPlayTimes.size(), 21u);
}

// IntervalMin 1500 alone raises IntervalMax to 1500, while a larger IntervalMax given with it is
// kept.
TEST_F(SoundsRepeater, IntervalMinRaisesIntervalMax) {
    cSoundsTestGraph graph;
    cRepeater& repeater = Make(graph, {{"IntervalMin", 1500}});
    EXPECT_EQ(repeater.GetIntervalMin(), 1500);
    EXPECT_EQ(repeater.GetIntervalMax(), 1500);
    cSoundsTestGraph other;
    cRepeater& kept = Make(other, {{"IntervalMin", 200}, {"IntervalMax", 900}});
    EXPECT_EQ(kept.GetIntervalMax(), 900);
}

// With no mix time rendered at all, two repeats 100 ms apart still play by 1500.
TEST_F(SoundsRepeater, ThePausedMixDoesNotHoldIt) {
    // Only the wall clock moves; no mix time passes at all.
    cSoundsTestGraph graph;
    cRepeater& repeater = Make(graph, {{"RepeatsMin", 2}, {"RepeatsMax", 2}, {"IntervalMin", 100}});
    repeater.Play(kTimeNow);
    RunUntil(graph, 1500, 20);
    EXPECT_EQ(mPlayTimes.size(), 2u);
}
