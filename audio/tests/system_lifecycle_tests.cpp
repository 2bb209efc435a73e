// Runtime lifecycle through the functions behind the exports: start-up and
// shut-down order, event dispatch with arguments, pause, and the state left
// when there is no output device.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/HashString.h"
#include "base/cPropertySet.h"
#include "base/cUnhasher.h"
#include "files/TavPack.h"
#include "files/cKestProject.h"
#include "files/cPersist.h"
#include "mix/MixClock.h"
#include "output/KestDirectSoundSystem.h"
#include "output/ManualOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/MessageCapture.h"
#include "testing/TempFolder.h"
#include "testing/system_ProjectText.h"
#include "testing/system_TestNodes.h"

using namespace Kest;
using Kest::test::cPatchText;

namespace {

// Packs the arguments into a va_list so EventVa is reached exactly as a C variadic export reaches
// it; any float argument arrives promoted to double.
void CallEvent(const char* name, ...) {
    va_list values;
    va_start(values, name);
    cTavoRuntime::EventVa(name, values);
    va_end(values);
}

// Formats a hash as 0x and eight lowercase hex digits; the dispatch test sends that text as an
// event name and expects it to reach the same patch as the name itself.
std::string Hex(std::uint32_t hash) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", hash);
    return text;
}

// The project each test loads. Voice reaches the output through Sfx, Sfx Bus, Master Bus and
// Master Bus Bus, and Two Values binds parameters at indexes 0 and 1, with Click below it.
const std::vector<cPatchText> kPatches = {
    {"Click", "TestNode", ""},
    {"Master Bus Bus", "Bus", ""},
    {"Master Bus", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>"},
    {"Sfx Bus", "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"},
    {"Sfx", "MixerChannel", "<ChildName>Sfx Bus</ChildName>"},
    {"Voice", "TestVoice", "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>"},
    {"First Value", "Parameter", "<Index>0</Index>"},
    {"Second Value", "Parameter", "<Index>1</Index>"},
    {"Two Values", "TestArguments",
     Kest::test::StringList("ParameterList", {"First Value", "Second Value"}) +
         Kest::test::StringList("SoundList", {"Click"})},
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime gets a manual device while the fixture keeps a raw pointer to it, so each
        // test moves the ring itself; the unique_ptr passes ownership to the caller of the
        // factory.
        SetOutputDeviceFactory([this] {
            auto device = std::make_unique<cManualOutputDevice>();
            mDevice = device.get();
            return device;
        });
        // The created and destroyed counts of test nodes are static, so they are reset before each
        // test.
        Kest::test::cTestNode::ResetCounts();
        WriteArchive("Sounds.TAV", "Sounds.xml", kPatches);
    }
    void TearDown() override {
        cTavoRuntime::Shutdown();
        // A start-up without a device leaves both systems for the process life.
        cKestDirectSoundSystem::Shutdown();
        cKestSoundSystem::Shutdown();
        // An empty factory leaves no lambda holding this fixture's pointer after the fixture is
        // gone.
        SetOutputDeviceFactory({});
    }

    void WriteArchive(const std::string& file, const std::string& entry, const std::vector<cPatchText>& patches) {
        mDir.Write(file, TavPack::WriteArchive({{HashString(entry.c_str()), Kest::test::ProjectText(patches)}}));
    }

    // Looks a patch up by the hash of its name and downcasts it. The result is null when there is
    // no sound system, when no patch has that name, or when the patch is of another type.
    template <class T = Kest::test::cTestNode>
    T* Node(const char* name) {
        cSound* sound = nullptr;
        if (!cKestSoundSystem::Instance()) return nullptr;
        cKestSoundSystem::Instance()->FindSoundPatch(HashString(name), sound);
        return dynamic_cast<T*>(sound);
    }

    // One refill of what the manual sink consumed, on this thread.
    void Consume(std::uint32_t bytes) {
        // Advance moves the ring as if the sink had played that many bytes, and Update then mixes
        // into the freed space; both run on the test thread, so each step is deterministic.
        mDevice->GetRing()->Advance(bytes);
        cKestDirectSoundSystem::Get()->Update();
    }

    bayvane::test::TempFolder mDir;
    test::MessageCapture mMessages;
    Kest::test::cScopedTestNodes mNodes;
    cManualOutputDevice* mDevice = nullptr;
};

// A second Init changes nothing: it keeps the same system, one project and the same node object,
// and a single node is ever created.
TEST_F(RuntimeTest, InitBuildsTheRuntimeOnceAndLoadsTheArchiveProjects) {
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    ASSERT_TRUE(cTavoRuntime::IsInitialised());
    cKestSoundSystem* system = cKestSoundSystem::Instance();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->Projects().size(), 1u);
    EXPECT_EQ(system->Projects().front()->GetName().Str(), "Sounds.xml");
    Kest::test::cTestNode* click = Node("Click");
    ASSERT_NE(click, nullptr);

    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    EXPECT_EQ(cKestSoundSystem::Instance(), system);
    EXPECT_EQ(system->Projects().size(), 1u);
    EXPECT_EQ(Node("Click"), click);
    EXPECT_EQ(Kest::test::cTestNode::Created(), 1);
}

// Archives opened through cPersist and names added to the unhasher are released even when the
// runtime never started.
TEST_F(RuntimeTest, ShutdownWithoutInitOnlyClosesArchivesAndForgetsNames) {
    cPersist::Init(mDir.Str().c_str());
    cUnhasher::AddSymbolFromString("Remembered");
    ASSERT_EQ(cPersist::ArchiveCount(), 1u);
    cTavoRuntime::Shutdown();
    EXPECT_EQ(cPersist::ArchiveCount(), 0u);
    EXPECT_FALSE(cUnhasher::IsKnown(HashString("Remembered")));
    EXPECT_EQ(cKestSoundSystem::Instance(), nullptr);
    EXPECT_FALSE(cTavoRuntime::IsInitialised());
}

// Shutdown destroys the node, so the next Init must build a new one, and Created reaches 2.
TEST_F(RuntimeTest, InitAfterShutdownReloadsEveryProject) {
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    ASSERT_NE(Node("Click"), nullptr);
    cTavoRuntime::Shutdown();
    EXPECT_EQ(cKestSoundSystem::Instance(), nullptr);
    EXPECT_EQ(cPersist::ArchiveCount(), 0u);
    EXPECT_EQ(Kest::test::cTestNode::Destroyed(), 1);

    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    ASSERT_TRUE(cTavoRuntime::IsInitialised());
    ASSERT_EQ(cKestSoundSystem::Instance()->Projects().size(), 1u);
    ASSERT_NE(Node("Click"), nullptr);
    EXPECT_EQ(Kest::test::cTestNode::Created(), 2);
}

// Names match exactly, with case and spaces. Null, empty and unknown names play nothing and log no
// message. A play started by an event records -1 as its LastPlay.
TEST_F(RuntimeTest, EventNamesReachTheirPatchOrAreIgnored) {
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    const std::string hexName = Hex(HashString("Click"));
    struct Case {
        const char* name;
        int plays;
    };
    const Case cases[] = {
        {"Click", 1},  {hexName.c_str(), 1}, {"click", 0}, {"pause", 0},
        {"Pause ", 0}, {"Nothing Such", 0},  {nullptr, 0}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        Kest::test::cTestNode* click = Node("Click");
        ASSERT_NE(click, nullptr);
        const int before = click->Plays();
        cTavoRuntime::EventV(c.name, 0, nullptr);
        EXPECT_EQ(click->Plays() - before, c.plays);
        if (c.plays) {
            EXPECT_EQ(click->LastPlay(), -1);
        }
    }
    EXPECT_EQ(mMessages.Count(), 0u);
}

// A patch without a PlayerType is named in the message; the name is longer than
// the small-string buffer, so a pointer into a temporary copy would be read
// after it was freed (the sanitizers report it).
TEST_F(RuntimeTest, APatchWithoutTypeIsNamedInItsMessage) {
    const std::string name = "An untyped patch named well past the small buffer";
    WriteArchive("Sounds.TAV", "Sounds.xml", {{name, "", ""}});
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    cTavoRuntime::EventV(name.c_str(), 0, nullptr);
    bool named = false;
    // Other messages may come first, so every captured message is searched.
    for (const std::string& message : mMessages.Messages())
        named = named || message.find("Patch '" + name + "' has no PlayerType") != std::string::npos;
    EXPECT_TRUE(named);
}

// Before Init, neither a patch event nor Pause builds any node.
TEST_F(RuntimeTest, EventsBeforeInitAreIgnored) {
    cTavoRuntime::EventV("Click", 0, nullptr);
    cTavoRuntime::EventV("Pause", 0, nullptr);
    EXPECT_EQ(Kest::test::cTestNode::Created(), 0);
}

TEST_F(RuntimeTest, EventArgumentsAreStoredByPositionBeforeThePlay) {
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    auto* node = Node<Kest::test::cTestArgumentsNode>("Two Values");
    ASSERT_NE(node, nullptr);

    // Both doubles are stored as floats at indexes 0 and 1; 0.25 and 2.0 are exact in float, so
    // the equality checks hold.
    CallEvent("Two Values", 0.25, 2.0);
    EXPECT_EQ(node->Plays(), 1);
    // Every node below the event's top node reads the same arguments.
    Kest::test::cTestNode* click = Node("Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Plays(), 1);
    cPropertySet* seen = nullptr;
    // The node below reads the very set its top node owns, not a copy of it.
    click->GetArgumentSet(seen);
    EXPECT_EQ(seen, &node->Arguments());
    EXPECT_EQ(node->Arguments().Size(), 2u);
    EXPECT_EQ(node->Arguments().Get(0).GetKind(), kKindFloat);
    EXPECT_EQ(node->Arguments().Get(0).GetFloat(), 0.25f);
    EXPECT_EQ(node->Arguments().Get(1).GetFloat(), 2.0f);

    // Fewer values than parameters: the rest keep what they had.
    const double one = 0.5;
    // A count of 1 writes index 0 only. Here 0.5 replaces 0.25, index 1 keeps 2.0, and the event
    // still plays.
    cTavoRuntime::EventV("Two Values", 1, &one);
    EXPECT_EQ(node->Arguments().Get(0).GetFloat(), 0.5f);
    EXPECT_EQ(node->Arguments().Get(1).GetFloat(), 2.0f);
    EXPECT_EQ(node->Plays(), 2);
}

TEST_F(RuntimeTest, FloatEventEqualsDoubleEvent) {
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    auto* node = Node<Kest::test::cTestArgumentsNode>("Two Values");
    ASSERT_NE(node, nullptr);
    const float value = 0.3f;
    // 0.3f is not exact in binary. Widened to double and stored through EventV, it must give the
    // same bits as the same double sent through the variadic path.
    const double widened = value;
    cTavoRuntime::EventV("Two Values", 1, &widened);
    const tVariant fromFloat = node->Arguments().Get(0);
    CallEvent("Two Values", static_cast<double>(value), 2.0);
    EXPECT_EQ(node->Arguments().Get(0).GetRaw(), fromFloat.GetRaw());
}

TEST_F(RuntimeTest, PauseFreezesTheMixClockAndUnpauseResumes) {
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    ASSERT_NE(mDevice, nullptr);
    // 4000 bytes are 1000 stereo 16-bit frames; the clock may be further on than 1000 after the
    // first refill, hence GE.
    Consume(4000);
    const std::uint64_t running = KestMix::GetMixClock();
    EXPECT_GE(running, 1000u);

    // While paused, two more refills move neither the mix clock nor the ring's play cursor.
    cTavoRuntime::EventV("Pause", 0, nullptr);
    std::uint32_t cursor = 0;
    mDevice->GetRing()->GetPlayCursor(cursor);
    Consume(4000);
    Consume(4000);
    EXPECT_EQ(KestMix::GetMixClock(), running);
    std::uint32_t pausedCursor = 0;
    mDevice->GetRing()->GetPlayCursor(pausedCursor);
    EXPECT_EQ(pausedCursor, cursor);

    cTavoRuntime::EventV("Unpause", 0, nullptr);
    Consume(4000);
    // Unpaused, a single 4000-byte refill advances the clock by exactly 1000 frames.
    EXPECT_EQ(KestMix::GetMixClock(), running + 1000);
}

TEST_F(RuntimeTest, AnEventIsHeardAfterTheOutputLatency) {
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    ASSERT_NE(mDevice, nullptr);
    // Capture records every byte the sink consumes, so the first bytes played can be compared.
    mDevice->GetRing()->SetCapture(true);
    cTavoRuntime::EventV("Voice", 0, nullptr);

    // The ring holds 32768 bytes: what is mixed now is heard once it has gone round.
    constexpr std::uint32_t kTick = 3528;
    constexpr std::size_t kLatency = 32768;
    constexpr std::size_t kFrames = 2000;
    while (mDevice->GetRing()->GetConsumedBytes() < kLatency + kFrames * 4) Consume(kTick);
    const std::vector<std::uint8_t> heard = mDevice->GetRing()->TakeCaptured();
    ASSERT_GE(heard.size(), kLatency + kFrames * 4);

    std::vector<std::int16_t> samples(heard.size() / 2);
    std::memcpy(samples.data(), heard.data(), samples.size() * 2);
    const std::vector<std::int16_t> voice = Kest::test::cTestVoiceNode::Samples();
    // The first 32768 bytes (16384 samples) are silence. The next 4000 samples (2000 frames of two
    // channels) must equal the voice's own samples.
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.begin() + kLatency / 2),
              std::vector<std::int16_t>(kLatency / 2, 0));
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin() + kLatency / 2, samples.begin() + kLatency / 2 + kFrames * 2),
              std::vector<std::int16_t>(voice.begin(), voice.begin() + kFrames * 2));
}

TEST_F(RuntimeTest, DataFolderWithOrWithoutSeparatorFindsTheArchives) {
    // The folder is tried bare, with a slash and with a backslash; each round shuts down, or the
    // next Init would do nothing.
    for (const std::string& folder : {mDir.Str(), mDir.Str() + "/", mDir.Str() + "\\"}) {
        SCOPED_TRACE(folder);
        cTavoRuntime::Init(folder.c_str(), nullptr);
        ASSERT_TRUE(cTavoRuntime::IsInitialised());
        EXPECT_EQ(cKestSoundSystem::Instance()->Projects().size(), 1u);
        EXPECT_NE(Node("Click"), nullptr);
        cTavoRuntime::Shutdown();
    }
}

TEST_F(RuntimeTest, ArchiveProjectIsNamedUpToTheLastPoint) {
    // An archive's project is looked up by its file name up to the last point plus .xml, so
    // music.v2.tav needs the entry music.v2.xml. Projects come in the order checked below.
    WriteArchive("music.v2.tav", "music.v2.xml", {{"Theme", "TestNode", ""}});
    // The entry name must match exactly: this one never loads.
    WriteArchive("Other.TAV", "Other.TAV.xml", {{"Lost", "TestNode", ""}});
    // A damaged archive is reported and contributes nothing.
    mDir.Write("Broken.TAV", std::string("\0\0\0\0\0\0\0\0\0\0\0\0\xff\xff\xff\x7f", 16));
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    ASSERT_TRUE(cTavoRuntime::IsInitialised());
    EXPECT_TRUE(mMessages.Contains("corrupt"));
    std::vector<std::string> names;
    for (cKestProject* project : cKestSoundSystem::Instance()->Projects()) names.push_back(project->GetName().Str());
    EXPECT_EQ(names, (std::vector<std::string>{"music.v2.xml", "Sounds.xml"}));
    EXPECT_NE(Node("Theme"), nullptr);
    EXPECT_EQ(Node("Lost"), nullptr);
}

TEST_F(RuntimeTest, WithoutAnOutputDeviceTheRuntimeStaysPartlyBuiltAndQuiet) {
    // A factory that returns no device leaves the runtime uninitialised. The archive stays open,
    // no project loads, and every later event creates nothing.
    SetOutputDeviceFactory([] { return std::unique_ptr<cIOutputDevice>(); });
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    EXPECT_FALSE(cTavoRuntime::IsInitialised());
    cKestSoundSystem* system = cKestSoundSystem::Instance();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(cPersist::ArchiveCount(), 1u);
    EXPECT_TRUE(system->Projects().empty());

    for (const char* name : {"Click", "Pause", "Unpause", "Two Values"}) cTavoRuntime::EventV(name, 0, nullptr);
    CallEvent("Two Values", 1.0, 2.0);
    EXPECT_EQ(system->RegistrySize(), 0u);
    EXPECT_EQ(Kest::test::cTestNode::Created(), 0);

    // The device is not tried again, and shutting down keeps both systems.
    SetOutputDeviceFactory({});
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    EXPECT_FALSE(cTavoRuntime::IsInitialised());
    // Shutdown closes the archives but keeps this system instance, which is why TearDown shuts
    // both systems down itself.
    cTavoRuntime::Shutdown();
    EXPECT_EQ(cKestSoundSystem::Instance(), system);
    EXPECT_EQ(cPersist::ArchiveCount(), 0u);
}

} // namespace
