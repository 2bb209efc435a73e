// Mixers, mixer channels and buses: parameter combination, mutual exclusion,
// and signal routing rendered offline through the master bus.

// [SECTION] Mixer channel
// [SECTION] Mixer
// [SECTION] Bus
// [SECTION] Release order

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/HashString.h"
#include "base/cPropertySet.h"
#include "files/cKestProject.h"
#include "files/cPersist.h"
#include "mix/BusMixer.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "nodes/cBus.h"
#include "nodes/cMixer.h"
#include "nodes/cMixerChannel.h"
#include "system/cKestSoundSystem.h"
#include "testing/MessageCapture.h"
#include "testing/MixTestSources.h"
#include "testing/TempFolder.h"
#include "testing/VstFixtures.h"
#include "testing/system_ProjectText.h"
#include "testing/system_StringReader.h"
#include "testing/system_TestNodes.h"

using namespace Kest;
using Kest::test::cPatchText;
using Kest::test::StringList;

namespace {

// HashString is evaluated at compile time here, so these keys can be compared directly with the
// keys that patches use.
constexpr std::uint32_t kVolume = HashString("Volume");
constexpr std::uint32_t kPan = HashString("Pan");
constexpr std::uint32_t kMute = HashString("Mute");
constexpr std::uint32_t kSolo = HashString("Solo");
constexpr std::uint32_t kSendLevel2 = HashString("SendLevel2");

// The master section of a game project and one voice on the "Sfx" channel.
std::vector<cPatchText> MasterSection(const std::string& sfxBody = "") {
    // Index 2 is "Sfx Bus": tests append InsertEffects or a SoundList to it by index. pop_back
    // drops the voice, which is the last entry.
    return {
        {"Master Bus Bus", "Bus", ""},
        {"Master Bus", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>"},
        {"Sfx Bus", "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"},
        {"Sfx", "MixerChannel", "<ChildName>Sfx Bus</ChildName>" + sfxBody},
        {"Voice", "TestVoice", "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>"},
    };
}

// Each test starts a fresh sound system and reads the rendered output from the root mixer's master
// bus, in that bus's own format.
class NodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cKestSoundSystem::Init();
        mSystem = cKestSoundSystem::Instance();
        KestMix::cBusMixer* master = KestMix::cMixRoot::Get()->GetMasterBus();
        mReader = std::make_unique<KestMix::cWaveSourceReader>(master, master->GetFormat());
    }
    void TearDown() override {
        // The reader reads from the master bus, so it is released before Shutdown tears the mixer
        // down.
        mReader.reset();
        cKestSoundSystem::Shutdown();
    }

    // The file name separates projects: loading with another name adds a second project instead of
    // replacing the first.
    void Load(std::vector<cPatchText> patches, const char* fileName = "Sounds.xml") {
        Kest::test::cStringReader reader(Kest::test::ProjectText(patches));
        reader.Open();
        ASSERT_EQ(mSystem->LoadProject(fileName, &reader), 0);
    }

    // Looks a patch up by the hash of its name. The result is null when the name is unknown or the
    // node is of another type.
    template <class T>
    T* Node(const char* name) {
        cSound* sound = nullptr;
        mSystem->FindSoundPatch(HashString(name), sound);
        return dynamic_cast<T*>(sound);
    }

    std::vector<std::int16_t> Render(std::size_t frames) { return Kest::test::Render(*mReader, frames, 441); }

    // What the voice sounds like after the given gain, frame by frame.
    static std::vector<std::int16_t> Expected(std::size_t frames, float gain) {
        // Scales every interleaved stereo sample of the test voice by gain, starting from its
        // first frame. frames x 2 samples are produced.
        const std::vector<std::int16_t> samples = Kest::test::cTestVoiceNode::Samples();
        std::vector<std::int16_t> expected(frames * 2);
        for (std::size_t i = 0; i < frames * 2; ++i) expected[i] = Kest::test::Expect(samples[i], gain);
        return expected;
    }

    test::MessageCapture mMessages;
    Kest::test::cScopedTestNodes mNodes;
    cKestSoundSystem* mSystem = nullptr;
    std::unique_ptr<KestMix::cWaveSourceReader> mReader;
};

// [SECTION] Mixer channel

TEST_F(NodesTest, ChannelCombinesItsPatchWithWhatIsPassedDown) {
    // Volume and send levels multiply: 0.5 x 0.8 = 0.4 and 0.5 x 0.5 = 0.25. Pan combines an own
    // 0.75 with a passed 0.25 to give 0.5. An own mute of 0 wins over a passed 1, a passed 0
    // mutes, and neither gives 1. Solo is 1 if it is passed as 1 or set true in the patch, and
    // absent when there is neither.
    struct Case {
        const char* what;
        const char* patchBody;
        std::uint32_t key;
        bool passed;
        float passedValue;
        bool present;
        float effective;
    };
    const Case cases[] = {
        {"volume scales", "<Volume>0.5</Volume>", kVolume, true, 0.8f, true, 0.5f * 0.8f},
        {"volume alone", "<Volume>0.5</Volume>", kVolume, false, 0.0f, true, 0.5f},
        {"passed volume alone", "", kVolume, true, 0.8f, true, 0.8f},
        {"send level scales", "<SendLevel2>0.5</SendLevel2>", kSendLevel2, true, 0.5f, true, 0.25f},
        {"pan alone", "<Pan>0.75</Pan>", kPan, false, 0.0f, true, 0.75f},
        {"pan shifts", "<Pan>0.75</Pan>", kPan, true, 0.25f, true, 0.5f},
        {"passed pan alone", "", kPan, true, 0.25f, true, 0.25f},
        {"own mute wins", "<Mute>0</Mute>", kMute, true, 1.0f, true, 0.0f},
        {"passed mute", "", kMute, true, 0.0f, true, 0.0f},
        {"no mute", "", kMute, false, 0.0f, true, 1.0f},
        {"passed solo", "<Solo>false</Solo>", kSolo, true, 1.0f, true, 1.0f},
        {"own solo", "<Solo>true</Solo>", kSolo, false, 0.0f, true, 1.0f},
        {"no solo", "", kSolo, false, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reloads a patch named "Strip", so the previous project is unloaded first.
        mSystem->UnloadAllProjects();
        Load({{"Strip", "MixerChannel", c.patchBody}});
        auto* strip = Node<cMixerChannel>("Strip");
        ASSERT_NE(strip, nullptr);
        // A value is either passed down or removed, so the effective result depends on the patch
        // alone in the cases without one.
        if (c.passed)
            strip->SetParameter(c.key, c.passedValue, false);
        else
            strip->RemoveParameter(c.key, false);
        const tVariant* value = strip->GetEffectiveParameters().Find(c.key);
        ASSERT_EQ(value != nullptr, c.present);
        if (c.present) {
            EXPECT_FLOAT_EQ(value->GetFloat(), c.effective);
        }
    }
}

TEST_F(NodesTest, PitchPassesThroughAChannelUnchanged) {
    Load({{"Strip", "MixerChannel", "<Pitch>0.5</Pitch>"}});
    auto* strip = Node<cMixerChannel>("Strip");
    ASSERT_NE(strip, nullptr);
    strip->SetParameter(HashString("Pitch"), 0.25f, false);
    // Pitch is absent from the effective set even though both the patch and the caller set it.
    EXPECT_EQ(strip->GetEffectiveParameters().Find(HashString("Pitch")), nullptr);
}

// [SECTION] Mixer

TEST_F(NodesTest, ExclusiveMixerStopsTheOtherChannels) {
    // With mutual exclusion, playing one channel stops the current one at the new play time and
    // makes the new channel current. Replaying the current channel stops nothing.
    Load({
        {"Choice", "Mixer",
         "<MutualExclusionEnabled>true</MutualExclusionEnabled>" + StringList("SoundList", {"A", "B"})},
        {"A", "MixerChannel", "<ChildName>Sound A</ChildName>"},
        {"B", "MixerChannel", "<ChildName>Sound B</ChildName>"},
        {"Sound A", "TestNode", ""},
        {"Sound B", "TestNode", ""},
    });
    auto* choice = Node<cMixer>("Choice");
    ASSERT_NE(choice, nullptr);
    auto* a = Node<cMixerChannel>("A");
    auto* b = Node<cMixerChannel>("B");
    auto* soundA = Node<Kest::test::cTestNode>("Sound A");
    auto* soundB = Node<Kest::test::cTestNode>("Sound B");
    ASSERT_TRUE(a && b && soundA && soundB);

    a->Play(1000);
    EXPECT_EQ(soundA->Plays(), 1);
    EXPECT_EQ(choice->GetCurrentChannel(), a);
    // The count is noted here so that only the stop caused by B's play is checked.
    const int aStops = soundA->Stops();

    b->Play(5000);
    EXPECT_EQ(soundA->Stops(), aStops + 1);
    EXPECT_EQ(soundA->LastStop(), 5000);
    EXPECT_EQ(soundB->Plays(), 1);
    EXPECT_EQ(choice->GetCurrentChannel(), b);

    const int bStops = soundB->Stops();
    b->Play(9000);
    EXPECT_EQ(soundA->Stops(), aStops + 1);
    EXPECT_EQ(soundB->Stops(), bStops);
    EXPECT_EQ(soundB->Plays(), 2);
}

TEST_F(NodesTest, MixerWithoutExclusionStopsNothing) {
    Load({
        {"Group", "Mixer", StringList("SoundList", {"A", "B"})},
        {"A", "MixerChannel", "<ChildName>Sound A</ChildName>"},
        {"B", "MixerChannel", "<ChildName>Sound B</ChildName>"},
        {"Sound A", "TestNode", ""},
        {"Sound B", "TestNode", ""},
    });
    ASSERT_NE(Node<cMixer>("Group"), nullptr);
    // Without the exclusion flag, both channels play and neither child is stopped.
    Node<cMixerChannel>("A")->Play(-1);
    Node<cMixerChannel>("B")->Play(-1);
    EXPECT_EQ(Node<Kest::test::cTestNode>("Sound A")->Stops(), 0);
    EXPECT_EQ(Node<Kest::test::cTestNode>("Sound B")->Stops(), 0);
}

// The mixer reports playing while any child plays. A parameter set with true is passed to its
// children and removed from them the same way.
TEST_F(NodesTest, MixerPlaysWhileAnyChildPlaysAndFansParametersOut) {
    std::vector<cPatchText> patches = MasterSection();
    patches.push_back({"Group", "Mixer", StringList("SoundList", {"Voice", "Other"})});
    patches.push_back({"Other", "TestNode", ""});
    Load(patches);
    // The voice is routed through the master section, which starts with the root mixer.
    mSystem->StartRootMixer();
    auto* group = Node<cMixer>("Group");
    auto* voice = Node<Kest::test::cTestVoiceNode>("Voice");
    ASSERT_TRUE(group && voice);
    EXPECT_FALSE(group->IsPlaying());
    voice->Play(-1);
    EXPECT_TRUE(group->IsPlaying());
    voice->Kill();
    EXPECT_FALSE(group->IsPlaying());

    group->SetParameter(kVolume, 0.5f, true);
    const tVariant* passed = voice->GetEffectiveParameters().Find(kVolume);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->GetFloat(), 0.5f);
    group->RemoveParameter(kVolume, true);
    EXPECT_EQ(voice->GetEffectiveParameters().Find(kVolume), nullptr);
}

// [SECTION] Bus

TEST_F(NodesTest, BusAnswersAsAPermanentSource) {
    // A bus reports playing from load, without Play. Its output level query returns 3 with level
    // 0, and InheritParameters returns 3.
    Load(MasterSection());
    auto* bus = Node<cBus>("Sfx Bus");
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(bus->IsPlaying());
    float level = 1.0f;
    EXPECT_EQ(bus->GetOutputLevel(0, level, false), 3);
    EXPECT_EQ(level, 0.0f);
    EXPECT_EQ(bus->InheritParameters(), 3);
    // Bound and routed: it plays into "Master Bus Bus" from the start.
    auto* master = Node<cBus>("Master Bus Bus");
    ASSERT_NE(master, nullptr);
    // A bus with an output channel name is connected as soon as it is bound.
    EXPECT_EQ(bus->GetBusMixer()->GetOutput(), master->GetBusMixer());
    EXPECT_TRUE(bus->GetBusMixer()->IsConnected());
    // Without an output bus name the master section's own bus waits for the root mixer.
    EXPECT_FALSE(master->GetBusMixer()->IsConnected());
    mSystem->StartRootMixer();
    EXPECT_TRUE(master->GetBusMixer()->IsConnected());
    EXPECT_EQ(master->GetBusMixer()->GetOutput(), KestMix::cMixRoot::Get()->GetMasterBus());
}

TEST_F(NodesTest, VoiceThroughBusAndMasterBusRendersExactly) {
    // With every level at 1, the voice reaches the master bus sample for sample.
    Load(MasterSection());
    mSystem->StartRootMixer();
    auto* voice = Node<Kest::test::cTestVoiceNode>("Voice");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->Voice().GetOutput(), Node<cBus>("Sfx Bus")->GetBusMixer());
    voice->Play(-1);
    EXPECT_EQ(Render(2000), Expected(2000, 1.0f));
}

TEST_F(NodesTest, AnEffectProgramOutlivesItsProjectWhileABusOfAnotherProjectRunsIt) {
    bayvane::test::TempFolder data;
    test::CopyPlugin(data.Path() / "fx", KESTVST_TESTGAIN_PATH, "gain.so");
    cPersist::Init(data.Str().c_str());
    struct cPersistShutdown {
        ~cPersistShutdown() { cPersist::Shutdown(); }
    } persistShutdown;
    // "Effects.xml" is loaded first, so it is the first entry of Projects(); "Sfx Bus" in the
    // second project inserts its program.
    Load({{"Gain Program", "VstProgram", "<Url>fx/gain.so</Url>"}}, "Effects.xml");
    std::vector<cPatchText> patches = MasterSection();
    patches[2].body += StringList("InsertEffects", {"Gain Program"});
    Load(patches);
    mSystem->StartRootMixer();
    auto* bus = Node<cBus>("Sfx Bus");
    ASSERT_NE(bus, nullptr);
    ASSERT_EQ(bus->GetBusMixer()->GetEffectsChain().GetPlugins().size(), 1u);
    auto* voice = Node<Kest::test::cTestVoiceNode>("Voice");
    ASSERT_NE(voice, nullptr);
    voice->Play(-1);
    const std::vector<std::int16_t> before = Render(441);

    // The objects of the program's own project go (the runtime itself lets
    // every project go at once); the bus of the other still runs the plug-in,
    // which must still be there (the sanitizers see any stale use).
    cKestProject* effects = mSystem->Projects().front();
    // Forgetting the first project unregisters "Gain Program", while the chain of "Sfx Bus" still
    // holds its plug-in.
    ASSERT_EQ(mSystem->ForgetProjectPatches(effects), 0);
    EXPECT_FALSE(mSystem->IsRegistered(HashString("Gain Program")));
    EXPECT_TRUE(mSystem->IsRegistered(HashString("Sfx Bus")));
    ASSERT_EQ(bus->GetBusMixer()->GetEffectsChain().GetPlugins().size(), 1u);
    const std::vector<std::int16_t> after = Render(441);
    // The test plug-in's first program doubles the block, before and after.
    const std::vector<std::int16_t> expected = Expected(882, 2.0f);
    // Both renders are 441 frames, or 882 samples each, so the two halves of the 882-frame
    // expectation are compared with the two consecutive renders.
    EXPECT_EQ(before, std::vector<std::int16_t>(expected.begin(), expected.begin() + 882));
    EXPECT_EQ(after, std::vector<std::int16_t>(expected.begin() + 882, expected.end()));
    // Unloading here removes the projects before the destructor of persistShutdown runs at the end
    // of the body.
    mSystem->UnloadAllProjects();
}

TEST_F(NodesTest, ChannelVolumeReachesItsBusAndScalesWhatIsRoutedIntoIt) {
    std::vector<cPatchText> patches = MasterSection("<Volume>0.5</Volume>");
    // The root mixer and its control channel put "Sfx" under a mixer that starts with the root
    // mixer.
    patches.push_back({"Root Mixer", "Mixer", StringList("SoundList", {"Sfx"})});
    patches.push_back({"Root Control Mixer Channel", "MixerChannel", "<ChildName>Root Mixer</ChildName>"});
    Load(patches);
    // The root mixer pushes every channel's own level down at start.
    mSystem->StartRootMixer();
    auto* voice = Node<Kest::test::cTestVoiceNode>("Voice");
    ASSERT_NE(voice, nullptr);
    voice->Play(-1);
    EXPECT_EQ(Render(882), Expected(882, 0.5f));

    // A level passed to the channel is combined with its own.
    Node<cMixerChannel>("Sfx")->SetParameter(kVolume, 0.8f, true);
    std::vector<std::int16_t> second = Render(882);
    // The bus's volume is the channel's own 0.5 times the 0.8 passed down, which is 0.4.
    EXPECT_EQ(Node<cBus>("Sfx Bus")->GetBusMixer()->GetVolume(), 0.5f * 0.8f);
    std::vector<std::int16_t> expected = Expected(1764, 0.5f * 0.8f);
    // The voice continues from frame 882, so the first 882 frames (1764 samples) of the
    // expectation are dropped.
    expected.erase(expected.begin(), expected.begin() + 882 * 2);
    EXPECT_EQ(second, expected);
}

TEST_F(NodesTest, MutedChannelSilencesItsBus) {
    Load(MasterSection("<Mute>0</Mute>"));
    mSystem->StartRootMixer();
    auto* voice = Node<Kest::test::cTestVoiceNode>("Voice");
    ASSERT_NE(voice, nullptr);
    voice->Play(-1);
    // Before anything is passed down, the voice renders at full level.
    EXPECT_EQ(Render(441), Expected(441, 1.0f));

    // Unmuting from above does not override the strip's own mute.
    Node<cMixerChannel>("Sfx")->SetParameter(kMute, 1.0f, true);
    // After the mute is passed, 441 frames give 882 zero samples.
    EXPECT_EQ(Render(441), std::vector<std::int16_t>(441 * 2, 0));
}

TEST_F(NodesTest, SendReachesReturnTwoThroughItsEffect) {
    std::vector<cPatchText> patches = MasterSection();
    // "Reverb Send" leads to a return; "Plain" leads straight to "Master Bus Bus".
    patches[2].body += StringList("SoundList", {"Reverb Send", "Plain"});
    patches.push_back({"Reverb Send", "MixerChannel", "<ChildName>Reverb Return</ChildName>"});
    patches.push_back({"Reverb Return", "Bus",
                       "<EffectsReturnNumber>2</EffectsReturnNumber>" + StringList("InsertEffects", {"Doubler"})});
    patches.push_back({"Doubler", "VstProgram", "<Index>0</Index>"});
    patches.push_back({"Plain", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>"});
    Load(patches);
    mSystem->StartRootMixer();

    auto* sfx = Node<cBus>("Sfx Bus");
    auto* reverb = Node<cBus>("Reverb Return");
    ASSERT_TRUE(sfx && reverb);
    KestMix::cBusMixer* slot = nullptr;
    ASSERT_EQ(sfx->GetBusMixer()->GetSendReturn(2, slot), 0);
    // The return on number 2 fills send slot 2 of "Sfx Bus". It outputs back into that bus without
    // being connected to it.
    EXPECT_EQ(slot, reverb->GetBusMixer());
    EXPECT_EQ(reverb->GetBusMixer()->GetOutput(), sfx->GetBusMixer());
    EXPECT_FALSE(reverb->GetBusMixer()->IsConnected());
    EXPECT_EQ(reverb->GetEffectsReturnNumber(), 2);
    // Only chains that lead to a return become children.
    ASSERT_EQ(sfx->GetChildren().size(), 1u);
    EXPECT_EQ(sfx->GetChildren().front(), Node<cMixerChannel>("Reverb Send"));

    auto* voice = Node<Kest::test::cTestVoiceNode>("Voice");
    ASSERT_NE(voice, nullptr);
    voice->SetParameter(kSendLevel2, 0.5f, false);
    voice->Play(-1);
    // Direct signal plus the return's: the send at 0.5, doubled by the effect.
    EXPECT_EQ(Render(1000), Expected(1000, 2.0f));
}

// [SECTION] Release order

TEST_F(NodesTest, ReleasingVoicesRoutedIntoBusesIsCleanInAnyOrder) {
    std::vector<cPatchText> patches = MasterSection();
    patches[2].body += StringList("SoundList", {"Reverb Send"});
    patches.push_back({"Reverb Send", "MixerChannel", "<ChildName>Reverb Return</ChildName>"});
    patches.push_back({"Reverb Return", "Bus",
                       "<EffectsReturnNumber>2</EffectsReturnNumber>" + StringList("InsertEffects", {"Doubler"})});
    patches.push_back({"Doubler", "VstProgram", "<Index>0</Index>"});
    std::vector<std::string> names;
    // Eight voices are enough to put names on both sides of the bus's hash, which the assertion
    // below checks.
    for (int i = 0; i < 8; ++i) {
        names.push_back("Voice " + std::to_string(i));
        patches.push_back({names.back(), "TestVoice", "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>"});
    }
    Load(patches);
    // The registry frees in hash order: voices on both sides of the bus.
    const std::uint32_t bus = HashString("Sfx Bus");
    bool below = false, above = false;
    // The conditional picks which flag to set, according to the side of the bus hash on which the
    // name falls.
    for (const std::string& name : names) (HashString(name.c_str()) < bus ? below : above) = true;
    ASSERT_TRUE(below && above);

    mSystem->StartRootMixer();
    for (const std::string& name : names) {
        auto* voice = Node<Kest::test::cTestVoiceNode>(name.c_str());
        ASSERT_NE(voice, nullptr);
        voice->SetParameter(kSendLevel2, 0.5f, false);
        voice->Play(-1);
    }
    Render(441);
    mSystem->UnloadAllProjects();
    // This render runs with no project loaded.
    Render(441);
    // The same patches are reloaded and played again to check that a second load works after the
    // unload.
    Load(patches);
    mSystem->StartRootMixer();
    for (const std::string& name : names) Node<Kest::test::cTestVoiceNode>(name.c_str())->Play(-1);
    Render(441);
    // TearDown shuts the system down with every voice still routed.
}

TEST_F(NodesTest, UnloadingProjectsThatReferToEachOtherIsClean) {
    std::vector<cPatchText> master = MasterSection();
    // The voice is dropped here because the other project supplies its own "Voice".
    master.pop_back();
    // The first listed project's voices route into the second's buses.
    Load({{"Voice", "TestVoice", "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>"},
          {"Group", "Mixer", StringList("SoundList", {"Voice"})}},
         "Effects.xml");
    Load(master, "Master.xml");
    mSystem->StartRootMixer();
    auto* group = Node<cMixer>("Group");
    ASSERT_NE(group, nullptr);
    group->Play(-1);
    EXPECT_EQ(Render(441), Expected(441, 1.0f));
    // UnloadAllProjects returns 2 here, one per loaded project, and leaves the registry empty.
    EXPECT_EQ(mSystem->UnloadAllProjects(), 2);
    EXPECT_EQ(mSystem->RegistrySize(), 0u);
    // After the unload, 441 frames render as 882 zero samples.
    EXPECT_EQ(Render(441), std::vector<std::int16_t>(441 * 2, 0));
}

} // namespace
