// Tests of the sync grid: next boundaries, the default measure, 32-bit wrapping and overrides
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"
#include "music/SyncGrid.h"
#include "system/GlobalDefaults.h"

using namespace Kest;

namespace {

// 120 bpm, 4 beats per bar and one measure give an 88200-frame interval at 44100 frames per
// second.
cPropertySet Defaults() {
    cPropertySet set;
    set[Kest::Key::kTempo].SetFloat(120.0f);
    set[Kest::Key::kBeatsPerBar].SetInt(4);
    set[Kest::Key::kMasterModeSyncNumerator].SetInt(1);
    set[Kest::Key::kMasterModeSyncDenominator].SetString("Measures");
    return set;
}

struct GridCase {
    const char* name;
    float tempo;
    std::int32_t beats;
    std::uint32_t count;
    const char* unit;
    std::uint32_t position;
    std::uint32_t origin;
    std::uint64_t expectedOffset;
};

// The leader's resource carries the grid; the starting clip gives the origin.
std::uint64_t OffsetFor(const GridCase& c) {
    cPropertySet leaderResource;
    leaderResource[Kest::Key::kTempo].SetFloat(c.tempo);
    leaderResource[Kest::Key::kBeatsPerBar].SetInt(c.beats);
    leaderResource[Kest::Key::kMasterModeSyncNumerator].SetInt(static_cast<std::int32_t>(c.count));
    leaderResource[Kest::Key::kMasterModeSyncDenominator].SetString(c.unit);
    // The leader's timeline loops at 88200, so a position of 100000 counts as 11800 into the loop.
    leaderResource[Kest::Key::kTimeLineLoopEndPosition].SetInt(88200);
    cPropertySet clip;
    clip[Kest::Key::kTimeLineStartPosition].SetInt(static_cast<std::int32_t>(c.origin));
    cSyncGrid grid = cSyncGrid::FromDefaults(Defaults());
    grid.TakeLeaderResource(leaderResource, clip);
    const std::uint64_t now = 1000000;
    // The boundary comes back as an absolute time, so subtracting `now` leaves the wait in frames.
    return grid.NextBoundary(now, c.position) - now;
}

} // namespace

TEST(SyncGrid, NextBoundaryTable) {
    // Worked rows at position 100000 (11800 into the loop): a measure of 88200 waits 76400, and a
    // beat of 22050 waits 10250. 250 ms is 11025 frames, so from 5000 it waits 6025. Two markers
    // at 120 bpm are two beats, 44100. A measure at 100 bpm is 4 × 0.6 s × 44100 = 105840. Origin
    // 50000 leaves 50000 elapsed, so the wait is 38200.
    const GridCase cases[] = {
        {"one measure at 120 in 4/4", 120.0f, 4, 1, "Measures", 100000, 0, 76400},
        {"exactly on a boundary waits a whole measure", 120.0f, 4, 1, "Measures", 88200, 0, 88200},
        {"one beat whatever the bar", 120.0f, 4, 1, "Beats", 100000, 0, 10250},
        {"one beat in 3/4", 120.0f, 3, 1, "Beats", 100000, 0, 10250},
        {"markers count as beats", 120.0f, 7, 2, "Markers", 0, 0, 44100},
        {"250 ms", 120.0f, 4, 250, "Milliseconds", 5000, 0, 6025},
        {"milliseconds round down", 120.0f, 4, 1, "Milliseconds", 0, 0, 44},
        {"two seconds", 120.0f, 4, 2, "Seconds", 100000, 0, 76400},
        {"samples", 120.0f, 4, 1000, "Samples", 100000, 0, 1000},
        {"measure at 100 bpm", 100.0f, 4, 1, "Measures", 0, 0, 105840},
        {"default origin -1 counts one sample more", 120.0f, 4, 1, "Measures", 100000, 0xFFFFFFFFu, 76399},
        {"origin after the start of the timeline", 120.0f, 4, 1, "Measures", 100000, 50000, 38200},
        {"loop points", 120.0f, 4, 1, "LoopPoints", 100000, 0, 76400},
        {"unknown unit starts now", 120.0f, 4, 1, "Bars", 100000, 0, 0},
        {"count 0 starts now", 120.0f, 4, 0, "Measures", 100000, 0, 0},
        {"tempo 0 starts now", 0.0f, 4, 1, "Beats", 100000, 0, 0},
        {"no beats starts now", 120.0f, 0, 1, "Beats", 100000, 0, 0},
    };
    for (const GridCase& c : cases) {
        EXPECT_EQ(OffsetFor(c), c.expectedOffset) << c.name;
    }
}

TEST(SyncGrid, DefaultGridIsOneMeasureOfTwoSeconds) {
    cPropertySet defaults;
    BuildGlobalDefaults(defaults);
    const cSyncGrid grid = cSyncGrid::FromDefaults(defaults);
    EXPECT_EQ(grid.unit, Kest::Key::kMeasures);
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 88200.0);
    // Without data overriding it, a change waits for the next 2 s boundary.
    EXPECT_EQ(grid.NextBoundary(0, 0), 88199u);
    EXPECT_EQ(grid.origin, 0xFFFFFFFFu);
}

TEST(SyncGrid, ProductsWrapAtThirtyTwoBits) {
    cSyncGrid grid = cSyncGrid::FromDefaults(Defaults());
    grid.unit = Kest::Key::kSeconds;
    grid.count = 100000; // 4410000000 wraps to 115032704
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 115032704.0);
    grid.unit = Kest::Key::kMilliseconds;
    // In milliseconds the same wrapped product is divided by 1000 and rounded down: 115032704 /
    // 1000 gives 115032.
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 115032.0);
}

TEST(SyncGrid, LeaderAndClipOverridesFollowTheirFlags) {
    cSyncGrid grid = cSyncGrid::FromDefaults(Defaults());
    cPropertySet leader;
    leader[Kest::Key::kMasterModeSyncNumerator].SetInt(1);
    leader[Kest::Key::kMasterModeSyncDenominator].SetString("Beats");
    leader[Kest::Key::kTempo].SetFloat(60.0f);
    // Without the override flag, the leader's Beats unit is ignored. Its tempo of 60 still doubles
    // the measure to 176400.
    grid.TakeLeader(leader);
    // Tempo always counts; the grid only with the override flag.
    EXPECT_EQ(grid.unit, Kest::Key::kMeasures);
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 176400.0);
    leader[Kest::Key::kMasterModeSyncOverride].SetBool(true);
    grid.TakeLeader(leader);
    // With the flag, one beat at 60 bpm is 44100.
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 44100.0);

    cPropertySet clip;
    clip[Kest::Key::kSourceModeSyncNumerator].SetInt(500);
    clip[Kest::Key::kSourceModeSyncDenominator].SetString("Milliseconds");
    grid.TakeSource(clip);
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 44100.0);
    clip[Kest::Key::kSourceModeSyncOverride].SetBool(true);
    grid.TakeSource(clip);
    // The clip's 500 ms, 22050 frames, replaces the grid only once its own override flag is set.
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 22050.0);
}

TEST(SyncGrid, LoopPointsFallBackToTheTimelineWithoutALoopEnd) {
    cSyncGrid grid = cSyncGrid::FromDefaults(Defaults());
    grid.unit = Kest::Key::kLoopPoints;
    grid.start = 1000;
    grid.end = 45100;
    // With no loop end, the interval is the timeline length, 45100 - 1000 = 44100. Loop points
    // 100–300 then give 200.
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 44100.0);
    grid.loopStart = 100;
    grid.loopEnd = 300;
    EXPECT_DOUBLE_EQ(grid.IntervalFrames(), 200.0);
}
