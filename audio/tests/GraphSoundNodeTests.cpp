// Tests of the sound graph node: forwarding, binding, parameters, output bus, effects and automation
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/PropertyKeys.h"
#include "mix/MixClock.h"
#include "testing/GraphTestGraph.h"

using namespace Kest;
using Kest::test::cFakeClip;
using Kest::test::cFakeGraph;
using Strings = std::vector<std::string>;

namespace {
// Parameter keys hashed from their names. Each is used both to set a parameter and to read back
// the effective value down the graph.
const uint32_t kVolume = HashString("Volume");
const uint32_t kPan = HashString("Pan");
} // namespace

// The chain runs A, B, C, D, E through "ChildName". A has no "Enabled", and forwarding skips each
// disabled node after it. For {false, false, true, false}, B and C are skipped and D is the
// target. With none enabled, the walk ends on E, the last node.
TEST(GraphSoundNode, PlayForwardsToTheFirstEnabledNodeOfTheChain) {
    struct Case {
        const char* name;
        bool enabled[4]; // B, C, D, E
        const char* target;
    } cases[] = {
        {"through two disabled nodes", {false, false, true, false}, "D"},
        {"first node enabled", {true, false, true, false}, "B"},
        {"none enabled: the chain's last node", {false, false, false, false}, "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cFakeGraph graph;
        graph.AddNode("A", {{"ChildName", "B"}});
        graph.AddNode("B", {{"ChildName", "C"}, {"Enabled", c.enabled[0]}});
        graph.AddNode("C", {{"ChildName", "D"}, {"Enabled", c.enabled[1]}});
        graph.AddNode("D", {{"ChildName", "E"}, {"Enabled", c.enabled[2]}});
        graph.AddNode("E", {{"Enabled", c.enabled[3]}});
        graph.BindAll();
        // The target is checked twice: directly through GetForwardingTarget, and through the log,
        // where A's own Play comes first and the target's Play follows with the same time.
        EXPECT_EQ(graph.Node("A").GetForwardingTarget(), &graph.Node(c.target));
        graph.mLog.clear();
        graph.Node("A").Play(500);
        // Only the first two log entries are checked, so the size check guards both reads.
        ASSERT_GE(graph.mLog.size(), 2u);
        EXPECT_EQ(graph.mLog[0], "A:Play@500");
        EXPECT_EQ(graph.mLog[1], std::string(c.target) + ":Play@500");
    }
}

TEST(GraphSoundNode, PlayReachesOnlyTheTargetWhileStopAndKillReachBoth) {
    cFakeGraph graph;
    // A has a forwarding child B and two list children, C and D. The cases show that Play reaches
    // only B, while stop and kill calls reach all three.
    graph.AddNode("A", {{"ChildName", "B"}, {"SoundList", {"C", "D"}}});
    graph.AddNode("B", {{"Enabled", true}});
    graph.AddNode("C", {});
    graph.AddNode("D", {});
    graph.BindAll();
    cSound& a = graph.Node("A");
    struct Case {
        const char* name;
        std::function<void()> call;
        Strings log;
    } cases[] = {
        {"Play", [&] { a.Play(100); }, {"A:Play@100", "B:Play@100"}},
        {"Stop", [&] { a.Stop(200); }, {"A:Stop", "B:Stop", "C:Stop", "D:Stop"}},
        {"StopNow", [&] { a.StopNow(); }, {"A:StopNow", "B:StopNow", "C:StopNow", "D:StopNow"}},
        {"Kill", [&] { a.Kill(); }, {"A:Kill", "B:Kill", "C:Kill", "D:Kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each call so that the log holds only that call's entries. Stop entries
        // carry no time, unlike Play.
        graph.mLog.clear();
        c.call();
        EXPECT_EQ(graph.mLog, c.log);
    }
    // Without a child, Play reaches every list child in order.
    graph.mLog.clear();
    graph.AddNode("L", {{"SoundList", {"C", "D"}}});
    // L is added after the first bind, so binding runs again to link it. C now sits in the lists
    // of both A and L, and after this bind its parent is L.
    graph.BindAll();
    graph.Node("L").Play(7);
    EXPECT_EQ(graph.mLog, (Strings{"L:Play@7", "C:Play@7", "D:Play@7"}));
    EXPECT_EQ(graph.Node("C").GetParent(), &graph.Node("L"));
}

TEST(GraphSoundNode, PlayNowBecomesTheClockAndChildrenTakeTheParentsArguments) {
    cFakeGraph graph;
    graph.AddNode("A", {{"SoundList", {"B"}}});
    graph.AddNode("B", {});
    graph.BindAll();
    // The clock is reset and then advanced so that kTimeNow resolves to the known 12345. It is
    // reset again at the end so that later tests start from zero.
    KestMix::ResetMixClock();
    KestMix::AdvanceMixClock(12345);
    cPropertySet arguments;
    graph.Node("A").SetArgumentSet(&arguments);
    // B's argument set is cleared first, so the later check proves that A's Play handed its own
    // set down, rather than that B still held it.
    graph.Node("B").SetArgumentSet(nullptr);
    graph.Node("A").Play(kTimeNow);
    EXPECT_EQ(graph.Node("A").GetPlayTime(), 12345);
    EXPECT_EQ(graph.Node("B").GetPlayTime(), 12345);
    cPropertySet* seen = nullptr;
    graph.Node("B").GetArgumentSet(seen);
    EXPECT_EQ(seen, &arguments);
    KestMix::ResetMixClock();
}

TEST(GraphSoundNode, QueriesWithoutChildren) {
    cFakeGraph graph;
    graph.AddNode("A", {});
    graph.BindAll();
    cSound& a = graph.Node("A");
    // The position starts at 99, so reading 0 afterwards proves the query writes its out value
    // even while it returns 2 for a node without children.
    uint32_t position = 99;
    EXPECT_EQ(a.GetCurrentPosition(position), 2);
    EXPECT_EQ(position, 0u);
    position = 99;
    EXPECT_EQ(a.GetPendingPlayPosition(position), 2);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(a.CancelPlay(), 2);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(a.Fade(100.0f, true, true, 0), 10);
    a.RegisterForUpdate();
    EXPECT_TRUE(a.IsRegistered());
    // Registration is visible both through the node itself and through the graph's update list.
    // Unregistering removes the node from that list.
    EXPECT_TRUE(graph.mUpdateList.Contains(&a));
    a.UnregisterFromUpdate();
    EXPECT_FALSE(graph.mUpdateList.Contains(&a));
}

TEST(GraphSoundNode, SoundListSkipsMissingNamesInOrder) {
    cFakeGraph graph;
    // "n2 missing" has no node and is dropped without a gap. The other three names are sorted, so
    // n0, listed last, comes first.
    graph.AddNode("A", {{"SoundList", {"n1", "n2 missing", "n3", "n0"}}});
    graph.AddNode("n0", {});
    graph.AddNode("n1", {});
    graph.AddNode("n3", {});
    graph.BindAll();
    const auto& children = graph.Node("A").GetChildren();
    ASSERT_EQ(children.size(), 3u);
    // Byte order of the names, not document order.
    EXPECT_EQ(children[0], &graph.Node("n0"));
    EXPECT_EQ(children[1], &graph.Node("n1"));
    EXPECT_EQ(children[2], &graph.Node("n3"));
}

TEST(GraphSoundNode, BindingReadsChildExemplarAndEnabled) {
    cFakeGraph graph;
    graph.AddNode("A", {{"ChildName", "B"}, {"Exemplar", "Model"}, {"Enabled", true}});
    graph.AddNode("B", {});
    graph.AddNode("C", {});
    graph.AddPatch("Model", {});
    graph.BindAll();
    cSound& a = graph.Node("A");
    EXPECT_EQ(a.GetChild(), &graph.Node("B"));
    EXPECT_EQ(graph.Node("B").GetParent(), &a);
    EXPECT_EQ(a.GetExemplar(), graph.FindPatchProperties(HashString("Model")));
    EXPECT_TRUE(a.IsEnabled());
    // A later change of "ChildName" re-links; a name that finds nothing keeps the child.
    graph.mPatches[HashString("A")][HashString("ChildName")].SetString("C");
    a.RefreshProperty(HashString("ChildName"), true);
    EXPECT_EQ(a.GetChild(), &graph.Node("C"));
    graph.mPatches[HashString("A")][HashString("ChildName")].SetString("nothing");
    a.RefreshProperty(HashString("ChildName"), true);
    EXPECT_EQ(a.GetChild(), &graph.Node("C"));
}

TEST(GraphSoundNode, MixParametersReachTheChainOnlyWithNotify) {
    cFakeGraph graph;
    graph.AddNode("A", {{"ChildName", "B"}, {"SoundList", {"L"}}});
    graph.AddNode("B", {{"ChildName", "C"}});
    graph.AddNode("C", {});
    graph.AddNode("L", {});
    graph.BindAll();
    cSound &a = graph.Node("A"), &b = graph.Node("B"), &c = graph.Node("C"), &l = graph.Node("L");

    // Without notify, the value lands only in A's effective set, and even A's child B does not
    // have it.
    a.SetParameter(kVolume, 0.5f, false);
    EXPECT_EQ(a.GetEffectiveParameters().GetFloat(kVolume, -1), 0.5f);
    EXPECT_FALSE(b.GetEffectiveParameters().Has(kVolume));

    // With notify, the value follows the "ChildName" chain from A to B to C. L, reached only
    // through A's "SoundList", is left alone.
    a.SetParameter(kVolume, 0.25f, true);
    EXPECT_EQ(b.GetEffectiveParameters().GetFloat(kVolume, -1), 0.25f);
    EXPECT_EQ(c.GetEffectiveParameters().GetFloat(kVolume, -1), 0.25f);
    EXPECT_FALSE(l.GetEffectiveParameters().Has(kVolume)); // list children are not notified

    // Removal with notify also clears the value down the chain. C's copy goes too, not only A's.
    a.RemoveParameter(kVolume, true);
    EXPECT_FALSE(a.GetEffectiveParameters().Has(kVolume));
    EXPECT_FALSE(c.GetEffectiveParameters().Has(kVolume));

    // ApplyParameters pushes down both kinds of links.
    a.SetParameter(kPan, 0.75f, false);
    // A notify-less set followed by ApplyParameters reaches further than notify does: both C, at
    // the end of the child chain, and the list child L.
    a.ApplyParameters();
    EXPECT_EQ(c.GetEffectiveParameters().GetFloat(kPan, -1), 0.75f);
    EXPECT_EQ(l.GetEffectiveParameters().GetFloat(kPan, -1), 0.75f);

    // A child inherits from its parent, keeping what it had of its own.
    l.SetParameter(kVolume, 0.1f, false);
    // L's own 0.1 volume survives inheriting, while the pan it lacked comes from A. The parent's
    // values fill gaps and do not overwrite the child's.
    l.InheritParameters();
    EXPECT_EQ(l.GetEffectiveParameters().GetFloat(kVolume, -1), 0.1f);
    EXPECT_EQ(l.GetEffectiveParameters().GetFloat(kPan, -1), 0.75f);
    // A numbered send level counts as a mix parameter, but "Tempo" does not.
    EXPECT_TRUE(IsMixParameter(HashString("SendLevel9")));
    EXPECT_FALSE(IsMixParameter(HashString("Tempo")));
}

TEST(GraphSoundNode, InsertEffectsAreOrderedByIndex) {
    cFakeGraph graph;
    // Five names map to three entries. "fx a" and "fx b" share index 5, and the later one in the
    // list takes the slot. "fx c" has no index and is keyed 100. "fx missing" has no patch and is
    // dropped.
    graph.AddPatch("fx a", {{"Index", 5}});
    graph.AddPatch("fx b", {{"Index", 5}});
    graph.AddPatch("fx c", {});
    graph.AddPatch("fx d", {{"Index", 1}});
    graph.AddNode("Bus", {{"InsertEffects", {"fx a", "fx b", "fx c", "fx d", "fx missing"}}});
    graph.BindAll();
    const auto& effects = graph.Node("Bus").mEffects;
    ASSERT_EQ(effects.size(), 3u);
    auto patchOf = [&](const char* name) { return graph.FindPatchProperties(HashString(name)); };
    EXPECT_EQ(effects.at(1), patchOf("fx d"));
    EXPECT_EQ(effects.at(5), patchOf("fx b"));   // the later one with the same index
    EXPECT_EQ(effects.at(100), patchOf("fx c")); // no index sorts as 100
}

TEST(GraphSoundNode, OutputBusComesFromTheChannelAndInsertBusWins) {
    cFakeGraph graph;
    // "Sfx" is a mixer channel whose child is named "Sfx Bus", and a node's output bus is the hash
    // of that child name. Click's forwarding child Voice and its list child Extra report the same
    // bus without naming it themselves. Direct's "InsertBus" overrides its channel's bus.
    graph.AddPatch("Sfx", {{"PlayerType", "MixerChannel"}, {"ChildName", "Sfx Bus"}});
    graph.AddNode("Click", {{"ChildName", "Voice"}, {"SoundList", {"Extra"}}, {"OutputBusMixerChannel", "Sfx"}});
    graph.AddNode("Voice", {{"Enabled", true}});
    graph.AddNode("Extra", {});
    graph.AddNode("Direct", {{"OutputBusMixerChannel", "Sfx"}, {"InsertBus", "Music Bus"}});
    graph.BindAll();
    uint32_t bus = 0;
    EXPECT_EQ(graph.Node("Click").GetOutputBus(bus), 0);
    EXPECT_EQ(bus, HashString("Sfx Bus"));
    EXPECT_EQ(graph.Node("Voice").GetOutputBus(bus), 0);
    EXPECT_EQ(bus, HashString("Sfx Bus"));
    EXPECT_EQ(graph.Node("Extra").GetOutputBus(bus), 0);
    EXPECT_EQ(bus, HashString("Sfx Bus"));
    EXPECT_EQ(graph.Node("Direct").GetOutputBus(bus), 0);
    EXPECT_EQ(bus, HashString("Music Bus"));
    graph.AddNode("Lonely", {});
    graph.BindAll();
    // A node with neither a channel nor an insert bus, nor a parent that has one, returns 2.
    EXPECT_EQ(graph.Node("Lonely").GetOutputBus(bus), 2);
}

TEST(GraphSoundNode, AutomationStartsWithPlayAndDrivesItsTargets) {
    cFakeGraph graph;
    cFakeClip channelClip(0.5f), nodeClip(0.25f);
    // One clip drives a mixer channel and the other a plain node. "No Clip" has no entry in
    // mClips, so the track keeps two automations out of its three names.
    graph.AddPatch("Vol Clip", {{"AutomationTarget", "Sfx"}, {"AutomationController", "Volume"}});
    graph.AddPatch("Pan Clip", {{"AutomationTarget", "Other"}, {"AutomationController", "Pan"}});
    graph.mClips[HashString("Vol Clip")] = &channelClip;
    graph.mClips[HashString("Pan Clip")] = &nodeClip;
    graph.AddNode("Track", {{"Automation", {"Vol Clip", "Pan Clip", "No Clip"}}});
    graph.AddNode("Sfx", {{"PlayerType", "MixerChannel"}, {"ChildName", "Sfx Child"}});
    graph.AddNode("Sfx Child", {});
    graph.AddNode("Other", {});
    graph.BindAll();
    cSound& track = graph.Node("Track");
    ASSERT_EQ(track.GetAutomation().size(), 2u);
    cPropertySet arguments;
    track.SetArgumentSet(&arguments);
    // Play starts each clip at the track's play time, 300. The channel's clip also receives the
    // argument set the track was given.
    track.Play(300);
    EXPECT_EQ(channelClip.mPlayedAt, (std::vector<int64_t>{300}));
    EXPECT_EQ(channelClip.mArguments, &arguments);
    EXPECT_EQ(nodeClip.mPlayedAt, (std::vector<int64_t>{300}));

    // ApplyAutomation passes the same position, 4410, to every clip, as the mPosition checks show
    // for both.
    track.ApplyAutomation(4410);
    EXPECT_EQ(channelClip.mPosition, 4410u);
    // A mixer channel gets the value as a parameter, passed on down its chain.
    EXPECT_EQ(graph.Node("Sfx").GetEffectiveParameters().GetFloat(kVolume, -1), 0.5f);
    EXPECT_EQ(graph.Node("Sfx Child").GetEffectiveParameters().GetFloat(kVolume, -1), 0.5f);
    // Any other target gets a property change, which for a plain node is a parameter update only.
    EXPECT_FALSE(graph.Node("Other").GetEffectiveParameters().Has(kPan));
    EXPECT_EQ(nodeClip.mPosition, 4410u);
}

TEST(GraphSoundNode, ParameterListIsKeyedByIndex) {
    cFakeGraph graph;
    graph.AddNode("P1", {{"Index", 1}});
    graph.AddNode("P0", {{"Index", 0}});
    // The list is keyed by each parameter's "Index". P0 lands at 0 although it is listed second,
    // and "Missing" is dropped.
    graph.AddNode("Event", {{"ParameterList", {"P1", "P0", "Missing"}}});
    graph.BindAll();
    cSound::tParameterList* list = nullptr;
    graph.Node("Event").GetParameterList(list);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    // The list holds cIPatchHolder pointers, so each node is cast to that base before comparing,
    // which gives the same base pointer the list stores.
    EXPECT_EQ(list->at(0), static_cast<cIPatchHolder*>(&graph.Node("P0")));
    EXPECT_EQ(list->at(1), static_cast<cIPatchHolder*>(&graph.Node("P1")));
}
