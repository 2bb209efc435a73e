// Tests of the sync system: who leads, what stops or fades, grids from the leader, list upkeep
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "files/cMemoryReader.h"
#include "mix/MixClock.h"
#include "music/SyncSystem.h"
#include "system/cKestSoundSystem.h"
#include "testing/MusicTestGraph.h"
#include "testing/system_ProjectText.h"

using namespace Kest;
using Kest::test::cMusicFakeSound;
using Kest::test::cMusicTestGraph;
using Times = std::vector<int64_t>;

namespace {

class SyncSystemTest : public ::testing::Test {
protected:
    // A looping clip over its own arrangement; the leader sits at `position`.
    cMusicFakeSound& Clip(const std::string& name, cMusicTestGraph::Keys extra = {},
                          cMusicTestGraph::Keys resourceKeys = {}) {
        // Each clip gets its own arrangement named "<name> Song", the resource its ResourceName
        // points at. `resourceKeys` go on that arrangement.
        mGraph->AddPatch(name + " Song", "Arrangement", resourceKeys);
        cMusicFakeSound& clip = mGraph->AddFake(
            name, "ArrangementClip",
            {{"ResourceName", (name + " Song").c_str()}, {"TimeLineLoopEnabled", true}, {"TimeLineStartPosition", 0}});
        // The extra keys are written into the clip's stored patch after AddFake, so they override
        // or extend the defaults above.
        auto& patch = mGraph->mPatches[HashString(name.c_str())];
        for (const auto& [key, value] : extra) cMusicTestGraph::Set(patch, key, value);
        return clip;
    }
    std::vector<std::string> Leaders() const {
        std::vector<std::string> names;
        for (const auto& entry : cSyncSystem::Get()->ArrangementList()) names.push_back(entry.name.Text().c_str());
        return names;
    }
    // Starts the first clip as the leader and lets it play to the given position.
    void StartLeader(cMusicFakeSound& leader, uint32_t position) {
        ASSERT_EQ(cSyncSystem::Get()->Play(&leader, kTimeNow), 0);
        mGraph->RunUntil(KestMix::GetMixClock() + 882);
        leader.mPosition = position;
    }

    // The old graph is destroyed before the new one is made, so the two never exist at once.
    void Reset() {
        mGraph.reset();
        mGraph = std::make_unique<cMusicTestGraph>();
    }

    std::unique_ptr<cMusicTestGraph> mGraph = std::make_unique<cMusicTestGraph>();
};

} // namespace

// The clock is moved to 5000 first. As the only clip, A starts exactly then with nothing to sync
// to, and no stop is scheduled.
TEST_F(SyncSystemTest, FirstClipStartsNowAndLeads) {
    KestMix::AdvanceMixClock(5000);
    cMusicFakeSound& a = Clip("A");
    EXPECT_EQ(cSyncSystem::Get()->Play(&a, kTimeNow), 0);
    EXPECT_EQ(a.Times("Play"), (Times{5000}));
    EXPECT_TRUE(a.Times("Stop").empty());
    EXPECT_EQ(Leaders(), (std::vector<std::string>{"A"}));
    // The clip is found with the false flag and its arrangement "A Song" with the true flag, but
    // not the other way round.
    EXPECT_TRUE(cSyncSystem::Get()->IsInSyncLists(HashString("A"), false));
    EXPECT_TRUE(cSyncSystem::Get()->IsInSyncLists(HashString("A Song"), true));
    EXPECT_FALSE(cSyncSystem::Get()->IsInSyncLists(HashString("A Song"), false));
}

TEST_F(SyncSystemTest, ModesDecideWhoLeadsAndWhatStops) {
    struct Case {
        const char* mode;
        std::vector<std::string> leaders;
        bool leaderStopped;
        bool unison;
    };
    const Case cases[] = {
        {"Stop", {"B"}, true, false},   {"Follow", {"A", "B"}, false, false}, {"RoundTrip", {"B", "A"}, false, false},
        {"Unison", {"A"}, false, true}, {"Anything", {"B"}, true, false},
    };
    for (const Case& c : cases) {
        Reset(); // a fresh graph and sync system per case
        cMusicFakeSound& a = Clip("A");
        cMusicFakeSound& b = Clip("B", {{"SourceModeSyncSourceMode", c.mode}});
        StartLeader(a, 100000);
        const int64_t now = static_cast<int64_t>(KestMix::GetMixClock());
        ASSERT_EQ(cSyncSystem::Get()->Play(&b, kTimeNow), 0) << c.mode;
        // One measure at 120 bpm from origin 0: the next boundary is 76400 ahead.
        EXPECT_EQ(b.Times("Play"), (Times{now + 76400})) << c.mode;
        EXPECT_EQ(Leaders(), c.leaders) << c.mode;
        EXPECT_EQ(a.Times("Stop"), c.leaderStopped ? Times{now + 76400} : Times{}) << c.mode;
        EXPECT_EQ(cSyncSystem::Get()->UnisonList().size(), c.unison ? 1u : 0u) << c.mode;
    }
}

TEST_F(SyncSystemTest, DefaultModeFadesLeadersAndStopsUnisonClips) {
    // A has a 500 ms fade, U plays in unison, and K follows in both its source and master modes. C
    // uses the default mode.
    cMusicFakeSound& a = Clip("A", {{"MasterModeFadeTime", 500}});
    cMusicFakeSound& u = Clip("U", {{"SourceModeSyncSourceMode", "Unison"}});
    cMusicFakeSound& keep = Clip("K", {{"SourceModeSyncSourceMode", "Follow"}, {"MasterModeSyncSourceMode", "Follow"}});
    cMusicFakeSound& c = Clip("C");
    StartLeader(a, 100000);
    ASSERT_EQ(cSyncSystem::Get()->Play(&u, kTimeNow), 0);
    ASSERT_EQ(cSyncSystem::Get()->Play(&keep, kTimeNow), 0);
    ASSERT_EQ(Leaders(), (std::vector<std::string>{"A", "K"}));

    const int64_t now = static_cast<int64_t>(KestMix::GetMixClock());
    ASSERT_EQ(cSyncSystem::Get()->Play(&c, kTimeNow), 0);
    const int64_t at = now + 76400;
    // The default mode does not hard-stop leader A. It schedules a 500 ms FadeOutStop at the
    // boundary now + 76400, and no Stop is recorded.
    const cMusicFakeSound::Call* fade = a.Last("FadeOutStop");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->time, at);
    EXPECT_EQ(fade->length, 500.0f);
    EXPECT_TRUE(a.Times("Stop").empty());
    EXPECT_EQ(u.Times("Stop"), (Times{at}));
    // K's master mode is not "Stop", so it is not stopped, yet it still drops out of the leader
    // list, which ends up holding only C.
    EXPECT_TRUE(keep.Times("Stop").empty()); // its master mode is not "Stop"
    EXPECT_EQ(c.Times("Play"), (Times{at}));
    EXPECT_EQ(Leaders(), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(cSyncSystem::Get()->UnisonList().empty());
}

TEST_F(SyncSystemTest, FadeTimeFromTheResourceAppliesWhenItWasNotPlaying) {
    // The fade time comes from the arrangement, the clip's resource. With nothing playing, it is
    // applied as a 250 ms FadeIn at time 0.
    cMusicFakeSound& a = Clip("A", {}, {{"SourceModeFadeTime", 250}});
    ASSERT_EQ(cSyncSystem::Get()->Play(&a, kTimeNow), 0);
    const cMusicFakeSound::Call* fade = a.Last("FadeIn");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->length, 250.0f);
    EXPECT_EQ(fade->time, 0);
}

TEST_F(SyncSystemTest, ClipAlreadyListedIsNeitherRestartedNorStopped) {
    cMusicFakeSound& a = Clip("A");
    StartLeader(a, 100000);
    ASSERT_EQ(a.Times("Play").size(), 1u);
    // Playing a clip that is already listed returns 0 but records no new Play or Stop, and A stays
    // first among the leaders.
    ASSERT_EQ(cSyncSystem::Get()->Play(&a, kTimeNow), 0);
    EXPECT_EQ(a.Times("Play").size(), 1u);
    EXPECT_TRUE(a.Times("Stop").empty());
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_EQ(Leaders().front(), "A");
}

TEST_F(SyncSystemTest, NonLoopingClipStopsAfterItsResourceLength) {
    mGraph->AddPatch("Song", "Arrangement", {});
    cMusicFakeSound& once =
        mGraph->AddFake("Once", "ArrangementClip",
                        {{"ResourceName", "Song"}, {"ResourceStartPosition", 0}, {"ResourceEndPosition", 5292000}});
    cMusicFakeSound& bare = mGraph->AddFake("Bare", "ArrangementClip", {{"ResourceName", "Song"}});
    KestMix::AdvanceMixClock(1000);
    ASSERT_EQ(cSyncSystem::Get()->Play(&once, kTimeNow), 0);
    EXPECT_EQ(once.Times("Stop"), (Times{1000 + 5292000}));
    // Clear empties the lists, so Bare starts as a first clip with nothing to sync to.
    cSyncSystem::Get()->Clear();
    // Without region keys the length is 0: the clip is stopped where it starts.
    ASSERT_EQ(cSyncSystem::Get()->Play(&bare, kTimeNow), 0);
    EXPECT_EQ(bare.Times("Stop"), (Times{1000}));
}

TEST_F(SyncSystemTest, GridComesFromTheLeaderChainAndTheStartingClip) {
    struct Case {
        const char* name;
        cMusicTestGraph::Keys leaderResource;
        cMusicTestGraph::Keys starting;
        int64_t offset;
    };
    const Case cases[] = {
        {"default measure", {}, {}, 76400},
        {"leader resource grid of one beat", {{"MasterModeSyncDenominator", "Beats"}}, {}, 10250},
        {"leader resource tempo", {{"Tempo", 60.0f}}, {}, 76400},
        {"clip grid without override is ignored",
         {},
         {{"SourceModeSyncNumerator", 250}, {"SourceModeSyncDenominator", "Milliseconds"}},
         76400},
        {"clip grid with override",
         {},
         {{"SourceModeSyncNumerator", 250},
          {"SourceModeSyncDenominator", "Milliseconds"},
          {"SourceModeSyncOverride", true}},
         10250},
        {"samples switch at once", {{"MasterModeSyncDenominator", "Samples"}}, {}, 1},
        {"unknown unit starts now", {{"MasterModeSyncDenominator", "Bars"}}, {}, 0},
    };
    for (const Case& c : cases) {
        Reset();
        cMusicFakeSound& a = Clip("A", {}, c.leaderResource);
        cMusicFakeSound& b = Clip("B", c.starting);
        StartLeader(a, 100000);
        const int64_t now = static_cast<int64_t>(KestMix::GetMixClock());
        int64_t time = kTimeNow;
        // GetNextSyncTime replaces kTimeNow in `time` with an absolute start time and returns 0.
        ASSERT_EQ(cSyncSystem::Get()->GetNextSyncTime(*b.GetPatch(), time), 0) << c.name;
        EXPECT_EQ(time - now, c.offset) << c.name;
    }
}

TEST_F(SyncSystemTest, SilentLeaderLeavesTheTimeAlone) {
    cMusicFakeSound& a = Clip("A");
    cMusicFakeSound& b = Clip("B");
    StartLeader(a, 100000);
    a.Stop(kTimeNow);
    int64_t time = 1234;
    // Once the leader has stopped, the call returns 2 and leaves `time` as it was. A later Play
    // then starts B immediately.
    EXPECT_EQ(cSyncSystem::Get()->GetNextSyncTime(*b.GetPatch(), time), 2);
    EXPECT_EQ(time, 1234);
    const int64_t now = static_cast<int64_t>(KestMix::GetMixClock());
    ASSERT_EQ(cSyncSystem::Get()->Play(&b, kTimeNow), 0);
    EXPECT_EQ(b.Times("Play"), (Times{now}));
}

TEST_F(SyncSystemTest, KilledArrangementLeavesTheListButOthersStay) {
    cMusicFakeSound& a = Clip("A");
    cMusicFakeSound& b = Clip("B", {{"SourceModeSyncSourceMode", "Follow"}});
    StartLeader(a, 0);
    ASSERT_EQ(cSyncSystem::Get()->Play(&b, kTimeNow), 0);
    tVariant songA;
    songA.SetString("A Song");
    // Removing by the arrangement name "A Song" drops A's entry from the list. B, which followed
    // A, stays.
    cSyncSystem::Get()->RemoveArrangement(songA);
    EXPECT_EQ(Leaders(), (std::vector<std::string>{"B"}));
    cSyncSystem::Get()->Clear();
    EXPECT_TRUE(Leaders().empty());
}

TEST(SyncSystemOwner, SoundSystemHoldsTheInstanceAndEmptiesItWhenProjectsGo) {
    cKestSoundSystem::Init();
    cKestSoundSystem* system = cKestSoundSystem::Instance();
    ASSERT_NE(system, nullptr);
    cMemoryReader reader(Kest::test::ProjectText(
        {{"Song", "Arrangement", ""}, {"Clip", "ArrangementClip", "<ResourceName>Song</ResourceName>"}}));
    reader.Open();
    ASSERT_EQ(system->LoadProject(cString("Music.xml"), &reader), 0);
    // The sound system owns the sync system: cSyncSystem::Get returns the same instance
    // GetSyncSystem gives.
    cSyncSystem* sync = cSyncSystem::Get();
    EXPECT_EQ(sync, system->GetSyncSystem());
    tVariant clip;
    clip.SetString("Clip");
    // The clip is added by name. The check below finds its arrangement "Song" under the true flag,
    // so the loaded patch is used to resolve it.
    sync->AddToArrangementList(clip, true);
    ASSERT_EQ(sync->ArrangementList().size(), 1u);
    EXPECT_TRUE(sync->IsInSyncLists(HashString("Song"), true));
    // Unloading every project empties the arrangement list. Shutdown then closes the system that
    // Init opened.
    system->UnloadAllProjects();
    EXPECT_TRUE(sync->ArrangementList().empty());
    cKestSoundSystem::Shutdown();
}
