// The largest patch tree of a project and the runtime around it
#include "testing/BigTreeFixture.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "base/HashString.h"
#include "files/TavPack.h"
#include "graph/GraphSound.h"
#include "output/CriticalSection.h"
#include "output/KestDirectSoundSystem.h"
#include "output/OutputDeviceFactory.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/ArchiveFixtures.h"
#include "testing/StreamFixtures.h"
#include "testing/TavGen.h"
#include "testing/system_ProjectText.h"

namespace Kest::test {

namespace {

// 4 tracks of 8 boxes give 32 loop boxes and 32 resources.
constexpr int kTracks = 4;
constexpr int kBoxesPerTrack = 8;
// Used both as each resource's end position and as the spacing of the boxes on the timeline.
constexpr uint32_t kClipFrames = 88200;

// For example, track 2 box 5 gives "2.5", which appears in names such as "Part 2.5" and
// "part2.5.ogg".
std::string Id(int track, int box) { return std::to_string(track) + "." + std::to_string(box); }

// The project; `treePatches` gets the tree's patch names, parents before children.
std::string BigTreeProject(std::vector<std::string>& treePatches) {
    // The fixed patches are the master section, the Music channel and a "Music Volume"
    // arrangement. That arrangement automates Music's Volume from a Parameter at Index 0, which
    // its event's argument sets.
    std::vector<cPatchText> patches = {
        {"Master Bus Bus", "Bus", ""},
        {"Master Bus", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>"},
        {"Music Bus", "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"},
        {"Music", "MixerChannel", "<ChildName>Music Bus</ChildName>"},
        {"Music Volume Value", "Parameter", "<Index>0</Index>"},
        {"Music Volume Automation", "AutomationClip",
         "<AutomationTarget>Music</AutomationTarget><AutomationController>Volume</AutomationController>" +
             StringList("ParameterList", {"Music Volume Value"})},
        {"Music Volume Track", "TrackPlayer", StringList("Automation", {"Music Volume Automation"})},
        {"Music Volume", "Arrangement",
         StringList("SoundList", {"Music Volume Track"}) + StringList("ParameterList", {"Music Volume Value"})},
    };
    std::string tracks;
    std::vector<std::string> parts;
    // Box b of each track spans [b*88200, (b+1)*88200), so box 3 runs from 264600 to 352800 and
    // the boxes follow one another without a gap.
    for (int t = 0; t < kTracks; ++t) {
        std::string boxes;
        for (int b = 0; b < kBoxesPerTrack; ++b) {
            const std::string id = Id(t, b);
            patches.push_back({"Part " + id + " Resource", "SampleResource",
                               "<Url>part" + id + ".ogg</Url><ResourceEndPosition>" + std::to_string(kClipFrames) +
                                   "</ResourceEndPosition>"});
            patches.push_back({"Part " + id, "LoopBox",
                               "<ResourceName>Part " + id +
                                   " Resource</ResourceName><Preload>true</Preload><TimeLineStartPosition>" +
                                   std::to_string(static_cast<uint32_t>(b) * kClipFrames) +
                                   "</TimeLineStartPosition><TimeLineEndPosition>" +
                                   std::to_string(static_cast<uint32_t>(b + 1) * kClipFrames) +
                                   "</TimeLineEndPosition><OutputBusMixerChannel>Music</OutputBusMixerChannel>"});
            parts.push_back("Part " + id);
            boxes += "<String>Part " + id + "</String>";
        }
        const std::string track = "Track " + std::to_string(t);
        patches.push_back({track, "TrackPlayer", "<SoundList><StringList>" + boxes + "</StringList></SoundList>"});
        // Only the tracks are collected here. "Big Tree" is put in front of them and the parts
        // after them below, which gives 37 names ordered parents before children.
        treePatches.push_back(track);
        tracks += "<String>" + track + "</String>";
    }
    patches.push_back({"Big Tree", "Arrangement", "<SoundList><StringList>" + tracks + "</StringList></SoundList>"});
    treePatches.insert(treePatches.begin(), "Big Tree");
    treePatches.insert(treePatches.end(), parts.begin(), parts.end());
    return ProjectText(patches);
}

} // namespace

// Built once per suite and shared by its tests; TearDownTestSuite deletes it.
std::string* BigTreeTest::sArchive = nullptr;
std::vector<std::string> BigTreeTest::sTreePatches;

void BigTreeTest::SetUpTestSuite() {
    std::vector<TavPack::Resource> resources;
    // The last argument of Noise differs for each clip, running from 0 to 31, so no two resources
    // are built alike.
    for (int t = 0; t < kTracks; ++t)
        for (int b = 0; b < kBoxesPerTrack; ++b)
            resources.push_back(
                {"part" + Id(t, b) + ".ogg",
                 EncodeClip(TavGen::Noise(kClipFrames, 2, 3000, static_cast<uint32_t>(t * kBoxesPerTrack + b)))});
    // The name list is static, so it is cleared before BigTreeProject appends to it; a second
    // suite set-up would otherwise double it.
    sTreePatches.clear();
    sArchive = new std::string(PackOrFail("Sounds.TAV", BigTreeProject(sTreePatches), resources));
}

void BigTreeTest::TearDownTestSuite() {
    delete sArchive;
    sArchive = nullptr;
}

void BigTreeTest::SetUp() {
    // Each test gets the suite's archive in its own temporary folder.
    mDir.Write("Sounds.TAV", *sArchive);
    // The factory keeps a raw pointer to the device it creates and hands ownership to its caller.
    // mDevice therefore stays null until the runtime opens its output.
    SetOutputDeviceFactory([this] {
        auto device = std::make_unique<cNullOutputDevice>();
        mDevice = device.get();
        return device;
    });
}

void BigTreeTest::TearDown() {
    // Clears any attach delay a test set, before anything is taken down. The runtime goes down
    // before the two sound systems.
    cKestSoundSystem::SetAttachDelay(std::chrono::milliseconds(0));
    cTavoRuntime::Shutdown();
    cKestDirectSoundSystem::Shutdown();
    cKestSoundSystem::Shutdown();
    // Cleared last: the factory captures this, and a later test must not write into this fixture's
    // mDevice.
    SetOutputDeviceFactory({});
}

bool BigTreeTest::InitRuntime() {
    cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
    EXPECT_TRUE(cTavoRuntime::IsInitialised());
    EXPECT_NE(mDevice, nullptr);
    // Both must hold: the runtime reports it started, and it asked the factory for a device.
    return cTavoRuntime::IsInitialised() && mDevice != nullptr;
}

void BigTreeTest::StartTreeAfresh(int start) {
    {
        // Parents first, as a parent's kill reaches its children.
        cAutoCriticalSection lock(GetAudioLock());
        // Done under the audio lock so that the mixing thread never sees the tree half forgotten.
        for (const std::string& name : sTreePatches) cKestSoundSystem::Instance()->ForgetPatch(HashString(name));
    }
    // Starts the tree with no event arguments.
    cTavoRuntime::EventV("Big Tree", 0, nullptr);
    // For example, start 3 gives 0.5 and start 4 gives 1.0.
    const double volume = (start % 2) ? 0.5 : 1.0;
    cTavoRuntime::EventV("Music Volume", 1, &volume);
}

bool BigTreeTest::WaitForTreePlaying() {
    // Polls every 20 ms for at most 500 rounds, which is 10 s. Each sleep comes before the lock is
    // taken, so no sleep happens under the audio lock.
    for (int wait = 0; wait < 500; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cAutoCriticalSection lock(GetAudioLock());
        cSound* tree = cKestSoundSystem::Instance()->FindSound(HashString("Big Tree"));
        if (tree && tree->IsPlaying()) return true;
    }
    return false;
}

} // namespace Kest::test
