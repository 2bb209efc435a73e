// Sound system: patch factory, registry identity and renewal, project order,
// global defaults, cycles and the release order at shut-down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FrameworkMessage.h"
#include "base/HashString.h"
#include "base/cPropertySet.h"
#include "files/cKestProject.h"
#include "graph/GraphSound.h"
#include "graph/ISoundGraph.h"
#include "nodes/cBus.h"
#include "nodes/cMixer.h"
#include "nodes/cMixerChannel.h"
#include "system/PatchFactory.h"
#include "system/cKestSoundSystem.h"
#include "testing/system_ProjectText.h"
#include "testing/system_StringReader.h"
#include "testing/system_TestNodes.h"

using namespace Kest;
using Kest::test::cPatchText;
using Kest::test::ProjectText;
using Kest::test::StringList;

namespace {

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages go to mMessages instead of stderr; the previous handler is kept so TearDown can
        // put it back.
        mPrevious = SetFrameworkMessageHandler([this](const std::string& text) { mMessages.push_back(text); });
        SetFrameworkMessageToStderr(false);
        cKestSoundSystem::Init();
        mSystem = cKestSoundSystem::Instance();
        ASSERT_NE(mSystem, nullptr);
    }
    void TearDown() override {
        cKestSoundSystem::Shutdown();
        SetFrameworkMessageHandler(mPrevious);
        SetFrameworkMessageToStderr(true);
    }

    // Loads project text for `patches` at `priority` into the system under `fileName` and returns
    // LoadProject's status.
    int Load(const std::string& fileName, const std::vector<cPatchText>& patches, int priority = 0) {
        Kest::test::cStringReader reader(ProjectText(patches, priority));
        reader.Open();
        return mSystem->LoadProject(fileName.c_str(), &reader);
    }

    // Fails the check when FindPatch answers anything but `expectedStatus`, then returns whatever
    // holder came back; the tests below expect null on non-zero statuses.
    cIPatchHolder* Find(const char* name, int expectedStatus = 0) {
        cIPatchHolder* holder = nullptr;
        EXPECT_EQ(mSystem->FindPatch(HashString(name), holder), expectedStatus) << name;
        return holder;
    }

    cKestSoundSystem* mSystem = nullptr;
    std::vector<std::string> mMessages;
    tFrameworkMessageHandler mPrevious;
};

TEST_F(SoundSystemTest, PlayerTypesCreateTheirNodeOrGiveTheirStatus) {
    struct Case {
        const char* playerType;
        int status;
        bool (*isExpectedType)(cIPatchHolder*);
    };
    // Mixer, MixerChannel and Bus build nodes of their own class; the resource and clip types
    // answer 3; EditList and an unknown type answer 11. No failed type is registered.
    const Case cases[] = {
        {"Mixer", 0, [](cIPatchHolder* h) { return dynamic_cast<cMixer*>(h) != nullptr; }},
        {"MixerChannel", 0, [](cIPatchHolder* h) { return dynamic_cast<cMixerChannel*>(h) != nullptr; }},
        {"Bus", 0, [](cIPatchHolder* h) { return dynamic_cast<cBus*>(h) != nullptr; }},
        {"SampleResource", 3, nullptr},
        {"MidiResource", 3, nullptr},
        {"EventClip", 3, nullptr},
        {"EditList", 11, nullptr},
        {"Trombone", 11, nullptr},
    };
    std::vector<cPatchText> patches;
    // Each patch is named after its type, for example "P Bus", so the check loop can rebuild the
    // name.
    for (const Case& c : cases) patches.push_back({std::string("P ") + c.playerType, c.playerType, ""});
    ASSERT_EQ(Load("Sounds.xml", patches), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerType);
        const std::string name = std::string("P ") + c.playerType;
        cIPatchHolder* holder = Find(name.c_str(), c.status);
        if (c.status == 0) {
            ASSERT_NE(holder, nullptr);
            EXPECT_TRUE(c.isExpectedType(holder));
            EXPECT_TRUE(mSystem->IsRegistered(HashString(name.c_str())));
        } else {
            EXPECT_EQ(holder, nullptr);
            EXPECT_FALSE(mSystem->IsRegistered(HashString(name.c_str())));
        }
    }
}

TEST_F(SoundSystemTest, MissingPatchOrPlayerTypeCreatesNothing) {
    // A patch with an empty player type answers 11 like an unknown type, while a missing patch
    // answers 2. Neither grows the registry, and both raise messages.
    ASSERT_EQ(Load("Sounds.xml", {{"Typeless", "", "<Volume>0.5</Volume>"}}), 0);
    const std::size_t before = mSystem->RegistrySize();
    EXPECT_EQ(Find("Nowhere", 2), nullptr);
    EXPECT_EQ(Find("Typeless", 11), nullptr);
    EXPECT_EQ(mSystem->RegistrySize(), before);
    EXPECT_FALSE(mMessages.empty());
}

TEST_F(SoundSystemTest, CreatePatchAnswersForEveryTypeWithoutDescription) {
    cSharedPtr<cIPatchHolder> holder;
    // CreatePatch builds from a type hash alone, without any project description.
    EXPECT_EQ(mSystem->CreatePatch(HashString("Bus"), holder), 0);
    EXPECT_NE(dynamic_cast<cBus*>(holder.Get()), nullptr);
    // A raw hash that is no buildable type answers 3 and leaves the holder empty.
    EXPECT_EQ(mSystem->CreatePatch(0xBDFB42E6u, holder), 3);
    EXPECT_FALSE(holder);
    EXPECT_EQ(mSystem->CreatePatch(HashString("EditList"), holder), 11);
}

TEST_F(SoundSystemTest, SameObjectUntilProjectsAreUnloaded) {
    Kest::test::cTestNode::ResetCounts();
    Kest::test::cScopedTestNodes nodes;
    ASSERT_EQ(Load("Sounds.xml", {{"Node", "TestNode", ""}}), 0);

    cIPatchHolder* first = Find("Node");
    EXPECT_EQ(Find("Node"), first);
    cSound* sound = nullptr;
    EXPECT_EQ(mSystem->FindSound(tVariant("Node"), sound), 0);
    EXPECT_EQ(sound, first);
    // A "0x" name addresses the same patch by its hash.
    char hexName[16];
    // "0x" plus the hash as eight lowercase hex digits; it must find the very object found by
    // name, with still only one node created.
    std::snprintf(hexName, sizeof hexName, "0x%08x", HashString("Node"));
    EXPECT_EQ(Find(hexName), first);
    EXPECT_EQ(Kest::test::cTestNode::Created(), 1);

    // Registering an empty holder under a name already registered answers 9 and leaves the
    // existing object in place.
    EXPECT_EQ(mSystem->RegisterPatch(HashString("Node"), cSharedPtr<cIPatchHolder>()), 9);
    EXPECT_EQ(Find("Node"), first);

    // Unloading every project destroys the one node and empties the registry; after reloading, a
    // fresh object is built, so the creation count reaches 2.
    EXPECT_EQ(mSystem->UnloadAllProjects(), 2);
    EXPECT_EQ(Kest::test::cTestNode::Destroyed(), 1);
    EXPECT_EQ(mSystem->RegistrySize(), 0u);
    EXPECT_EQ(Find("Node", 2), nullptr);

    ASSERT_EQ(Load("Sounds.xml", {{"Node", "TestNode", ""}}), 0);
    ASSERT_NE(Find("Node"), nullptr);
    EXPECT_EQ(Kest::test::cTestNode::Created(), 2);
}

TEST_F(SoundSystemTest, ForgetPatchReleasesOnlyThatObject) {
    Kest::test::cTestNode::ResetCounts();
    Kest::test::cScopedTestNodes nodes;
    ASSERT_EQ(Load("Sounds.xml", {{"A", "TestNode", ""}, {"B", "TestNode", ""}}), 0);
    Find("A");
    cIPatchHolder* b = Find("B");
    // Forgetting an already forgotten name still answers 0, and only A's node is destroyed; B
    // keeps its object.
    EXPECT_EQ(mSystem->ForgetPatch(HashString("A")), 0);
    EXPECT_EQ(mSystem->ForgetPatch(HashString("A")), 0);
    EXPECT_EQ(Kest::test::cTestNode::Destroyed(), 1);
    EXPECT_EQ(Find("B"), b);
    EXPECT_FALSE(mSystem->IsRegistered(HashString("A")));
}

TEST_F(SoundSystemTest, FirstProjectInTheListWins) {
    ASSERT_EQ(Load("First.xml", {{"Shared", "Mixer", "<Volume>0.25</Volume>"}}), 0);
    ASSERT_EQ(Load("Second.xml", {{"Shared", "Mixer", "<Volume>0.75</Volume>"}, {"Own", "Mixer", ""}}), 0);

    cPropertySet* patch = nullptr;
    ASSERT_EQ(mSystem->FindPatchProperties(HashString("Shared"), patch), 0);
    // The created sound below reads its volume from the same first-listed description.
    EXPECT_FLOAT_EQ(patch->GetFloat(HashString("Volume"), 0.0f), 0.25f);
    ASSERT_EQ(mSystem->FindPatchPropertiesByName("Own", patch), 0);
    EXPECT_EQ(mSystem->FindPatchPropertiesByName("Absent", patch), 2);
    EXPECT_EQ(patch, nullptr);

    auto* shared = dynamic_cast<cSound*>(Find("Shared"));
    ASSERT_NE(shared, nullptr);
    EXPECT_FLOAT_EQ(shared->GetPatch()->GetFloat(HashString("Volume"), 0.0f), 0.25f);
}

TEST_F(SoundSystemTest, UnloadingAnAbsentProjectAnswersNotFound) {
    ASSERT_EQ(Load("A.xml", {{"M", "Mixer", ""}}), 0);
    cKestProject other;
    // A project that was never loaded answers 2 and leaves the list as it was; unloading the
    // loaded one empties the list and drops its registered patch.
    EXPECT_EQ(mSystem->UnloadProject(&other), 2);
    EXPECT_EQ(mSystem->Projects().size(), 1u);
    cKestProject* loaded = mSystem->Projects().front();
    Find("M");
    EXPECT_EQ(mSystem->UnloadProject(loaded), 0);
    EXPECT_TRUE(mSystem->Projects().empty());
    EXPECT_FALSE(mSystem->IsRegistered(HashString("M")));
}

TEST_F(SoundSystemTest, StartRootMixerWithoutItsPatchesDoesNothing) {
    ASSERT_EQ(Load("A.xml", {{"M", "Mixer", ""}}), 0);
    // With only "M" loaded, StartRootMixer answers 0 yet registers nothing.
    EXPECT_EQ(mSystem->StartRootMixer(), 0);
    EXPECT_EQ(mSystem->RegistrySize(), 0u);
}

TEST_F(SoundSystemTest, LinkedLookupsFollowANamedKey) {
    ASSERT_EQ(Load("Sounds.xml", {{"Clip", "Mixer", "<ResourceName>Theme</ResourceName><Tempo>90</Tempo>"},
                                  {"Theme", "Bus", "<Tempo>100</Tempo>"}}),
              0);
    const tVariant clip("Clip");
    const cPropertySet* patch = GetPatchPropertiesOf(clip);
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->Get(HashString("Name")).GetText().Str(), "Clip");
    EXPECT_EQ(GetPatchPropertiesOf(tVariant("Nobody")), nullptr);

    // ResourceName holds another patch's name, so the lookup follows it to "Theme" and reads that
    // patch's tempo of 100. A key the patch lacks, or a null patch, gives null.
    const cPropertySet* linked = GetLinkedPatchProperties(patch, HashString("ResourceName"));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->GetFloat(HashString("Tempo"), 0.0f), 100.0f);
    EXPECT_EQ(GetLinkedPatchPropertiesOf(clip, HashString("ResourceName")), linked);
    EXPECT_EQ(GetLinkedPatchProperties(patch, HashString("ChildName")), nullptr);
    EXPECT_EQ(GetLinkedPatchProperties(nullptr, HashString("ResourceName")), nullptr);

    // GetPatchProperty reads the patch's own key (90, not the linked 100), and a missing key comes
    // back empty.
    EXPECT_EQ(GetPatchProperty(clip, HashString("Tempo")).GetFloat(), 90.0f);
    EXPECT_TRUE(GetPatchProperty(clip, HashString("Volume")).IsEmpty());
    // Lookups create nothing.
    EXPECT_EQ(mSystem->RegistrySize(), 0u);
}

TEST_F(SoundSystemTest, NodesFindTheSystemAsTheirGraph) {
    ASSERT_EQ(Load("Sounds.xml", {{"Group", "Mixer", ""}}), 0);
    // While the system exists it is the graph that nodes find; after Shutdown there is none. Init
    // runs again at the end so TearDown has an instance to shut down.
    EXPECT_EQ(GetSoundGraph(), mSystem);
    EXPECT_EQ(mSystem->GetDefaults()->GetFloat(HashString("Tempo"), 0.0f), 120.0f);
    cSound* group = mSystem->FindSound(HashString("Group"));
    EXPECT_NE(group, nullptr);
    EXPECT_EQ(mSystem->FindPatchHolder(HashString("Group")), group);
    EXPECT_EQ(mSystem->FindAutomationClip(HashString("Group")), nullptr);
    EXPECT_EQ(mSystem->FindSound(HashString("Nobody")), nullptr);
    cKestSoundSystem::Shutdown();
    EXPECT_EQ(GetSoundGraph(), nullptr);
    cKestSoundSystem::Init();
    mSystem = cKestSoundSystem::Instance();
}

TEST_F(SoundSystemTest, CyclicProjectsFailCleanly) {
    struct Case {
        const char* what;
        std::vector<cPatchText> patches;
    };
    const Case cases[] = {
        {"own child", {{"A", "Mixer", "<ChildName>A</ChildName>"}}},
        {"child of its child",
         {{"A", "Mixer", "<ChildName>B</ChildName>"}, {"B", "Mixer", "<ChildName>A</ChildName>"}}},
        {"through a sound list",
         {{"A", "Mixer", StringList("SoundList", {"B"})}, {"B", "Mixer", "<ChildName>A</ChildName>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no projects and no messages, so the count of 1 belongs to that
        // cycle alone.
        mSystem->UnloadAllProjects();
        mMessages.clear();
        ASSERT_EQ(Load("Cycle.xml", c.patches), 0);
        // Each cyclic shape still yields a holder for A, the same one on a second lookup, with
        // exactly one message raised.
        cIPatchHolder* a = Find("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(Find("A"), a);
        EXPECT_EQ(mMessages.size(), 1u);
    }
}

} // namespace
