// Tests of the clip entry: exact start and stop times, loops, track stops, restarts and time tables
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"
#include "mix/MixClock.h"
#include "music/ClipEntry.h"
#include "testing/MusicRecordingSound.h"

using namespace Kest;
using Kest::test::MusicRecordingSound;
using Times = std::vector<std::int64_t>;

namespace {

// Each mixing pass covers 882 frames, so 50 passes reach 44100, where most clips in these tests
// begin.
constexpr std::uint64_t kTick = 882;

// A negative start or end leaves that key out of the patch, so Make(44100, -1) gives a clip with a
// start position and no end.
cPropertySet ClipPatch(std::int32_t start, std::int32_t end) {
    cPropertySet patch;
    if (start >= 0) patch[Kest::Key::kTimeLineStartPosition].SetInt(start);
    if (end >= 0) patch[Kest::Key::kTimeLineEndPosition].SetInt(end);
    return patch;
}

// Drives one entry as its track would, in passes of 882 frames.
class ClipEntryTest : public ::testing::Test {
protected:
    void SetUp() override { KestMix::ResetMixClock(); }
    void TearDown() override { KestMix::ResetMixClock(); }

    // Each call replaces the previous entry, but the mix clock is not reset here; tests that build
    // several entries in a row reset the clock and clear the recorded calls themselves.
    cClipEntry& Make(std::int32_t start, std::int32_t end, cClipEntry::Timeline timeline = {},
                     std::uint32_t pending = 0, bool atOnce = false) {
        mEntry = std::make_unique<cClipEntry>(&mSound, atOnce, pending, timeline);
        mEntry->ReadClip(ClipPatch(start, end));
        return *mEntry;
    }
    // A mixing pass ticks the graph first, then mixes and moves the clock.
    void RunUntil(std::uint64_t time) {
        // Only whole passes run, so the clock never passes the target. RunUntil(43218) stops after
        // 49 passes with the clock at 43218, and a target at or below the current clock runs no
        // pass.
        while (KestMix::GetMixClock() + kTick <= time) {
            // The entry is updated before the clock moves, so it sees the time at the start of the
            // pass about to be mixed.
            mEntry->Update(true);
            KestMix::AdvanceMixClock(kTick);
        }
    }

    // Every call the entry makes on the sound is checked through mSound.Times and mCalls, so a
    // test must clear mCalls before reusing the fixture's sound.
    MusicRecordingSound mSound;
    std::unique_ptr<cClipEntry> mEntry;
};

} // namespace

TEST_F(ClipEntryTest, ClipOnTheTimelineStartsAndStopsAtExactTimes) {
    struct Case {
        const char* name;
        std::uint64_t playTime; // track play time (now is 0)
        std::uint32_t pending;
        Times plays;
        Times stops;
        std::int64_t offset;
    };
    // The clip spans 44100 to 88200. With pending 50000 and play time 1000, the clip is already
    // 5900 frames in: it plays at 1000 and stops at 1000 + (88200 - 50000) = 39200. With pending
    // 22050 it plays at 22050 and stops at 66150. Pending 90000 lies past the clip's end, so no
    // call is made.
    const Case cases[] = {
        {"from position 0 now", 0, 0, {44100}, {88200}, 0},
        {"from position 0 later", 10000, 0, {54100}, {98200}, 0},
        {"from pending 22050", 0, 22050, {22050}, {66150}, 0},
        {"from inside the clip", 1000, 50000, {1000}, {39200}, 5900},
        {"after the clip", 0, 90000, {}, {}, -1},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh clock and an empty record, so its times are counted from 0.
        KestMix::ResetMixClock();
        mSound.mCalls.clear();
        cClipEntry& entry = Make(44100, 88200, {}, c.pending);
        entry.OnTrackPlay(static_cast<std::int64_t>(c.playTime), false);
        RunUntil(300000);
        EXPECT_EQ(mSound.Times("Play"), c.plays) << c.name;
        EXPECT_EQ(mSound.Times("Stop"), c.stops) << c.name;
        // An offset of -1 marks a case where the pending position is not checked.
        if (c.offset >= 0) {
            ASSERT_FALSE(mSound.Times("Pending").empty()) << c.name;
            EXPECT_EQ(mSound.Times("Pending").front(), c.offset) << c.name;
        }
    }
}

TEST_F(ClipEntryTest, LoopReplaysTheClipEveryPass) {
    cClipEntry::Timeline loop;
    loop.loopStart = 0;
    loop.loopEnd = 88200;
    loop.loopEnabled = true;
    // The loop runs 88200 frames, so the clip starts at 44100 + k * 88200 and stops 44100 frames
    // after each start.
    cClipEntry& entry = Make(44100, 88200, loop);
    entry.OnTrackPlay(0, false);
    RunUntil(400000);
    // Each start is handed over one pass ahead, each stop once its start is due.
    EXPECT_EQ(mSound.Times("Play"), (Times{44100, 132300, 220500, 308700, 396900, 485100}));
    EXPECT_EQ(mSound.Times("Stop"), (Times{88200, 176400, 264600, 352800, 441000}));
}

TEST_F(ClipEntryTest, LoopEndingInsideTheClipCutsItAtTheLoopEnd) {
    cClipEntry::Timeline loop;
    loop.loopStart = 0;
    // The loop ends at 66150, inside the clip: every pass starts the clip at 44100 + k * 66150 and
    // stops it at the loop end, 22050 frames later.
    loop.loopEnd = 66150;
    loop.loopEnabled = true;
    cClipEntry& entry = Make(44100, 88200, loop);
    entry.OnTrackPlay(0, false);
    RunUntil(200000);
    EXPECT_EQ(mSound.Times("Play"), (Times{44100, 110250, 176400, 242550}));
    EXPECT_EQ(mSound.Times("Stop"), (Times{66150, 132300, 198450}));
}

TEST_F(ClipEntryTest, ClipAfterTheLoopIsNeverReached) {
    cClipEntry::Timeline loop;
    // The loop ends at 44100, exactly where the clip begins, so the clip's start is never reached.
    loop.loopEnd = 44100;
    loop.loopEnabled = true;
    cClipEntry& entry = Make(44100, 88200, loop);
    entry.OnTrackPlay(0, false);
    RunUntil(200000);
    EXPECT_TRUE(mSound.mCalls.empty());
}

TEST_F(ClipEntryTest, TrackStopCancelsAFutureStartAndCutsAPlayingClip) {
    // Stop before the start: the start scheduled ahead is cancelled.
    cClipEntry& early = Make(44100, 88200);
    early.OnTrackPlay(0, false);
    RunUntil(20000);
    ASSERT_EQ(mSound.Times("Play"), (Times{44100}));
    early.OnTrackStop(30000);
    RunUntil(200000);
    EXPECT_EQ(mSound.Times("Cancel").size(), 1u);
    EXPECT_EQ(mSound.Times("Play"), (Times{44100}));

    // Stop while playing: the clip stops at the track's stop time.
    KestMix::ResetMixClock();
    mSound.mCalls.clear();
    cClipEntry& playing = Make(44100, 88200);
    playing.OnTrackPlay(0, false);
    RunUntil(50000);
    ASSERT_EQ(mSound.Times("Stop"), (Times{88200}));
    // Once the clip is playing, the track stop adds a second stop at 60000 instead of cancelling
    // anything.
    playing.OnTrackStop(60000);
    RunUntil(200000);
    EXPECT_EQ(mSound.Times("Stop"), (Times{88200, 60000}));
    EXPECT_TRUE(mSound.Times("Cancel").empty());
    EXPECT_EQ(mSound.Times("Play"), (Times{44100}));
}

TEST_F(ClipEntryTest, SoundPlayedAtOnceStartsWhenItsTimeComes) {
    // The entry is played at once and has no end, so no stop is expected, and the play is recorded
    // with time -1 rather than 44100.
    cClipEntry& entry = Make(44100, -1, {}, 0, true);
    entry.OnTrackPlay(0, false);
    RunUntil(44100 - kTick);
    EXPECT_TRUE(mSound.Times("Play").empty());
    RunUntil(46000);
    EXPECT_EQ(mSound.Times("Play"), (Times{-1}));
    EXPECT_TRUE(mSound.Times("Stop").empty());
}

TEST_F(ClipEntryTest, ClipStartTable) {
    struct Case {
        const char* name;
        cClipEntry::Timeline timeline;
        std::uint32_t a, b;
        std::uint32_t expected;
    };
    const std::uint32_t none = cClipEntry::kNoPosition;
    const cClipEntry::Timeline plain{};
    // In the "re-entered at its start" case the expected start is 50000, not the clip's own 44100.
    const cClipEntry::Timeline loop{0, none, 50000, 150000, true};
    const Case cases[] = {
        {"no loop, before", plain, 0, 0, 44100},
        {"no loop, after", plain, 50000, 50000, none},
        {"past the loop end, before the clip", {0, none, 0, 40000, true}, 40000, 40000, 44100},
        {"past the loop end, after the clip", {0, none, 0, 40000, true}, 60000, 60000, none},
        {"clip begun before the loop is re-entered at its start", loop, 60000, 60000, 50000},
        {"clip inside the loop", {0, none, 0, 150000, true}, 60000, 60000, 44100},
        {"clip beyond the loop", {0, none, 0, 30000, true}, 10000, 10000, none},
    };
    for (const Case& c : cases) {
        cClipEntry& entry = Make(44100, 88200, c.timeline);
        EXPECT_EQ(entry.FindClipStart(c.a, c.b), c.expected) << c.name;
    }
}

TEST_F(ClipEntryTest, FramesUntilTable) {
    struct Case {
        const char* name;
        cClipEntry::Timeline timeline;
        std::uint32_t from, to;
        std::uint32_t expected;
    };
    const std::uint32_t none = cClipEntry::kNoPosition;
    const cClipEntry::Timeline loop{0, none, 1000, 5000, true};
    // Through the wrap, going from 4000 to 2000 in a loop of 1000 to 5000 takes (5000 - 4000) +
    // (2000 - 1000) = 2000 frames. A target past the loop end can't be reached from inside the
    // loop.
    const Case cases[] = {
        {"no loop", {}, 100, 400, 300},
        {"forward inside the loop", loop, 1500, 2000, 500},
        {"through the wrap", loop, 4000, 2000, 2000},
        {"target past the loop end", loop, 2000, 6000, none},
        {"from past the loop end", loop, 6000, 7000, 1000},
        {"backwards from past the loop end", loop, 7000, 6000, none},
    };
    for (const Case& c : cases) {
        cClipEntry& entry = Make(0, 100, c.timeline);
        EXPECT_EQ(entry.FramesUntil(c.from, c.to, false), c.expected) << c.name;
    }
}

TEST_F(ClipEntryTest, ReplayWhilePlayingEndsThePassAtTheRestart) {
    cClipEntry& entry = Make(0, 88200);
    entry.OnTrackPlay(0, false);
    RunUntil(30000);
    ASSERT_EQ(mSound.Times("Play"), (Times{0}));
    ASSERT_EQ(mSound.Times("Stop"), (Times{88200}));
    // The track restarts from position 0 at 50000 while the clip plays.
    entry.SetPendingPosition(0);
    entry.OnTrackPlay(50000, true);
    RunUntil(200000);
    EXPECT_EQ(mSound.Times("Stop"), (Times{88200, 50000, 138200}));
    EXPECT_EQ(mSound.Times("Play"), (Times{0, 50000}));
}

TEST_F(ClipEntryTest, EntryWithoutSoundKeepsItsTimes) {
    // With no sound the entry still runs its timing: after the track stop it has no next play
    // time, and the fixture's sound stays untouched.
    mEntry = std::make_unique<cClipEntry>(nullptr, false, 0, cClipEntry::Timeline{});
    mEntry->ReadClip(ClipPatch(1000, 2000));
    mEntry->OnTrackPlay(0, false);
    RunUntil(5000);
    mEntry->OnTrackStop(4000);
    EXPECT_EQ(mEntry->GetNextPlayTime(), cClipEntry::kNoTime);
    EXPECT_TRUE(mSound.mCalls.empty());
}
