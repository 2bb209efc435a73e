// Tests of the randomiser's volume and pan draws, the random selector and the mutual exclusion node
#include <gtest/gtest.h>

#include <set>

#include "nodes/cMixer.h"
#include "sounds/MutualExclusion.h"
#include "sounds/RandomNumbers.h"
#include "sounds/RandomSelector.h"
#include "sounds/Randomizer.h"
#include "testing/SoundsTestGraph.h"

using namespace Kest;
using Kest::test::cProbeNode;
using Kest::test::cSoundsTestGraph;

// Each case reseeds and builds a new graph. A range whose min equals its max (volume 1.0–1.0, pan
// 0.5–0.5) sends no value, so Count stays 0. Over 200 plays, more than 100 distinct volumes show
// that a new draw is made on every play.
TEST(SoundsRandomizer, VolumeAndPanAreDrawnInsideTheirRangesOnEveryPlay) {
    struct Case {
        const char* what;
        double volumeMin, volumeMax, panMin, panMax;
        bool expectVolume, expectPan;
    };
    const Case cases[] = {
        {"volume only", 0.5, 1.0, 0.5, 0.5, true, false},
        {"pan only", 1.0, 1.0, 0.2, 0.8, false, true},
        {"both", 0.25, 0.75, 0.0, 1.0, true, true},
        {"neither", 1.0, 1.0, 0.5, 0.5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedRandomNumbers(2024);
        cSoundsTestGraph graph;
        graph.Add<cProbeNode>("Voice", {});
        auto& randomizer = graph.Add<cRandomizer>("Vary", {{"ChildName", "Voice"},
                                                           {"Enabled", true},
                                                           {"VolumeVaryMin", c.volumeMin},
                                                           {"VolumeVaryMax", c.volumeMax},
                                                           {"PanVaryMin", c.panMin},
                                                           {"PanVaryMax", c.panMax}});
        graph.FindSound(HashString("Vary"));
        auto& voice = graph.Get<cProbeNode>("Voice");
        std::set<float> volumes;
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(randomizer.Play(kTimeNow), 0);
            if (c.expectVolume) {
                volumes.insert(voice.Last("Volume"));
                EXPECT_GE(voice.Last("Volume"), static_cast<float>(c.volumeMin));
                EXPECT_LE(voice.Last("Volume"), static_cast<float>(c.volumeMax));
            }
            if (c.expectPan) {
                EXPECT_GE(voice.Last("Pan"), static_cast<float>(c.panMin));
                EXPECT_LE(voice.Last("Pan"), static_cast<float>(c.panMax));
            }
        }
        EXPECT_EQ(voice.mPlays, 200);
        EXPECT_EQ(voice.Count("Volume"), c.expectVolume ? 200u : 0u);
        EXPECT_EQ(voice.Count("Pan"), c.expectPan ? 200u : 0u);
        if (c.expectVolume) {
            EXPECT_GT(volumes.size(), 100u);
        }
    }
}

// The two values are drawn directly from seed 7, volume first, and the seed is set again before
// the graph plays. Equal results mean the randomiser draws the volume before the pan from the same
// sequence. The expected volume uses 1.0 as its upper bound, although VolumeVaryMax is not in the
// patch.
TEST(SoundsRandomizer, TheVolumeIsDrawnBeforeThePanFromOneSequence) {
    SeedRandomNumbers(7);
    const double volume = RandomBetween(0.5, 1.0);
    const double pan = RandomBetween(0.0, 1.0);
    SeedRandomNumbers(7);
    cSoundsTestGraph graph;
    graph.Add<cProbeNode>("Voice", {});
    auto& randomizer = graph.Add<cRandomizer>(
        "Vary",
        {{"ChildName", "Voice"}, {"Enabled", true}, {"VolumeVaryMin", 0.5}, {"PanVaryMin", 0.0}, {"PanVaryMax", 1.0}});
    graph.FindSound(HashString("Vary"));
    randomizer.Play(kTimeNow);
    EXPECT_EQ(graph.Get<cProbeNode>("Voice").Last("Volume"), static_cast<float>(volume));
    EXPECT_EQ(graph.Get<cProbeNode>("Voice").Last("Pan"), static_cast<float>(pan));
}

// With no child, Play answers 2. Without Enabled, the node forwards one play and sends no volume,
// yet its getters still report the patch (0.5) and 0.0 for the unset pitch maximum.
TEST(SoundsRandomizer, WithoutChildItAnswersNotFoundAndWithoutEnabledItIsAPlainNode) {
    cSoundsTestGraph graph;
    auto& lonely = graph.Add<cRandomizer>("Lonely", {{"Enabled", true}, {"VolumeVaryMin", 0.5}});
    graph.FindSound(HashString("Lonely"));
    EXPECT_EQ(lonely.Play(kTimeNow), 2);

    graph.Add<cProbeNode>("Voice", {});
    auto& plain = graph.Add<cRandomizer>("Plain", {{"ChildName", "Voice"}, {"VolumeVaryMin", 0.5}});
    graph.FindSound(HashString("Plain"));
    EXPECT_EQ(plain.Play(kTimeNow), 0);
    EXPECT_EQ(graph.Get<cProbeNode>("Voice").mPlays, 1);
    EXPECT_EQ(graph.Get<cProbeNode>("Voice").Count("Volume"), 0u);
    EXPECT_DOUBLE_EQ(plain.GetVolumeVaryMin(), 0.5);
    EXPECT_DOUBLE_EQ(plain.GetPitchVaryMax(), 0.0);
}

namespace {

// Builds a probe for each name, a mixer "Group" listing them all in SoundList, and a selector
// "Pick" whose child is the mixer. The graph owns every node, and selector points into it.
struct SelectorGraph {
    explicit SelectorGraph(std::initializer_list<const char*> sounds) {
        std::vector<const char*> names(sounds);
        for (const char* name : names) graph.Add<cProbeNode>(name, {});
        cSoundsTestGraph::Value list(sounds);
        graph.Add<cMixer>("Group", {{"SoundList", list}});
        selector = &graph.Add<cRandomSelector>("Pick", {{"ChildName", "Group"}, {"Enabled", true}});
        graph.FindSound(HashString("Pick"));
    }
    cProbeNode& Probe(const char* name) { return graph.Get<cProbeNode>(name); }
    cSoundsTestGraph graph;
    cRandomSelector* selector = nullptr;
};

} // namespace

// 1000 plays from seed 99. Each chosen probe is finished before the next pick, so none is still
// playing when chosen. No two picks in a row are equal, all three sounds occur, and the total of
// 1000 plays means each pick started its sound once.
TEST(SoundsRandomSelector, NeverPlaysTheSameSoundTwiceInARow) {
    SeedRandomNumbers(99);
    SelectorGraph g({"A", "B", "C"});
    cSound* last = nullptr;
    std::map<cSound*, int> counts;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(g.selector->Play(kTimeNow), 0);
        cSound* chosen = g.selector->GetLastSelected();
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(chosen, last) << "play " << i;
        last = chosen;
        ++counts[chosen];
        static_cast<cProbeNode*>(chosen)->Finish();
    }
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(g.Probe("A").mPlays + g.Probe("B").mPlays + g.Probe("C").mPlays, 1000);
}

// With one sound, a finished sound is played again (2 plays). A sound still playing is picked but
// not restarted, so plays stay at 2.
TEST(SoundsRandomSelector, OneSoundReplaysUnlessStillPlayingAndAPlayingChoiceCountsAsLast) {
    SeedRandomNumbers(5);
    {
        SelectorGraph g({"Only"});
        g.selector->Play(kTimeNow);
        g.Probe("Only").Finish();
        g.selector->Play(kTimeNow);
        EXPECT_EQ(g.Probe("Only").mPlays, 2);
        // Still playing: chosen again, not restarted.
        g.selector->Play(kTimeNow);
        EXPECT_EQ(g.Probe("Only").mPlays, 2);
    }
    SelectorGraph g({"A", "B"});
    g.selector->Play(kTimeNow);
    cSound* first = g.selector->GetLastSelected();
    // With two sounds, the one not picked first is started directly. It is then the only sound
    // allowed next, so the selector picks it without playing it again (mPlays stays 1) and records
    // it as last.
    cProbeNode& other = first == &g.Probe("A") ? g.Probe("B") : g.Probe("A");
    // The other one is busy: chosen next, not restarted, and it is now the last.
    other.Play(kTimeNow);
    g.selector->Play(kTimeNow);
    EXPECT_EQ(g.selector->GetLastSelected(), &other);
    EXPECT_EQ(other.mPlays, 1);
}

// A child that is a plain probe, or a mixer with no sounds, gives Play an answer of 0, and no
// probe is played.
TEST(SoundsRandomSelector, AChildThatIsNoMixerOrAnEmptyMixerPlaysNothing) {
    cSoundsTestGraph graph;
    graph.Add<cProbeNode>("Voice", {});
    auto& selector = graph.Add<cRandomSelector>("Pick", {{"ChildName", "Voice"}, {"Enabled", true}});
    graph.Add<cMixer>("Empty", {});
    auto& empty = graph.Add<cRandomSelector>("PickEmpty", {{"ChildName", "Empty"}, {"Enabled", true}});
    graph.FindSound(HashString("Pick"));
    graph.FindSound(HashString("PickEmpty"));
    EXPECT_EQ(selector.Play(kTimeNow), 0);
    EXPECT_EQ(graph.Get<cProbeNode>("Voice").mPlays, 0);
    EXPECT_EQ(empty.Play(kTimeNow), 0);
}

// With a child set, Play and Kill reach the child as they would through the plain node.
TEST(SoundsMutualExclusion, ForwardsLikeThePlainNode) {
    cSoundsTestGraph graph;
    graph.Add<cProbeNode>("Voice", {});
    auto& node = graph.Add<cMutualExclusion>("Only One", {{"ChildName", "Voice"}});
    graph.FindSound(HashString("Only One"));
    node.Play(kTimeNow);
    EXPECT_TRUE(node.IsPlaying());
    node.Kill();
    EXPECT_EQ(graph.Get<cProbeNode>("Voice").mKills, 1);
}
