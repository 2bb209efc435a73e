// The largest patch tree started again and again by the game thread while the real mixing thread plays.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/HashString.h"
#include "files/TavPack.h"
#include "graph/GraphSound.h"
#include "output/CriticalSection.h"
#include "output/KestDirectSoundSystem.h"
#include "output/NullOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/ArchiveFixtures.h"
#include "testing/StreamFixtures.h"
#include "testing/TempFolder.h"
#include "testing/system_ProjectText.h"

using namespace Kest;
using Kest::test::cPatchText;
using Kest::test::StringList;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTracks = 4;
constexpr int kBoxesPerTrack = 8;
constexpr uint32_t kClipFrames = 88200;

std::string Id(int track, int box) { return std::to_string(track) + "." + std::to_string(box); }

// An arrangement of 4 tracks x 8 preloaded 2 s stereo loop boxes, one after
// another on each track, and a "Music Volume" event driving its channel.
// `treePatches` gets the tree's patch names, parents before children.
std::string BigTreeProject(std::vector<std::string>& treePatches) {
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
        treePatches.push_back(track);
        tracks += "<String>" + track + "</String>";
    }
    patches.push_back({"Big Tree", "Arrangement", "<SoundList><StringList>" + tracks + "</StringList></SoundList>"});
    treePatches.insert(treePatches.begin(), "Big Tree");
    treePatches.insert(treePatches.end(), parts.begin(), parts.end());
    return test::ProjectText(patches);
}

// Keeps one core busy until it goes.
class cCpuLoad {
public:
    cCpuLoad()
        : mThread([this] {
              std::uint64_t spin = 0;
              while (!mStop.load(std::memory_order_relaxed)) spin = spin * 6364136223846793005ull + 1;
              mSink.store(spin, std::memory_order_relaxed);
          }) {}
    ~cCpuLoad() {
        mStop.store(true);
        mThread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::atomic<std::uint64_t> mSink{0};
    std::thread mThread;
};

class EventSoak : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<TavPack::Resource> resources;
        for (int t = 0; t < kTracks; ++t)
            for (int b = 0; b < kBoxesPerTrack; ++b)
                resources.push_back({"part" + Id(t, b) + ".ogg",
                                     test::EncodeClip(TavGen::Noise(kClipFrames, 2, 3000,
                                                                    static_cast<uint32_t>(t * kBoxesPerTrack + b)))});
        sArchive = new std::string(test::PackOrFail("Sounds.TAV", BigTreeProject(sTreePatches), resources));
    }
    static void TearDownTestSuite() {
        delete sArchive;
        sArchive = nullptr;
    }

    void SetUp() override {
        mDir.Write("Sounds.TAV", *sArchive);
        SetOutputDeviceFactory([this] {
            auto device = std::make_unique<cNullOutputDevice>();
            mDevice = device.get();
            return device;
        });
    }
    void TearDown() override {
        cKestSoundSystem::SetAttachDelay(std::chrono::milliseconds(0));
        cTavoRuntime::Shutdown();
        cKestDirectSoundSystem::Shutdown();
        cKestSoundSystem::Shutdown();
        SetOutputDeviceFactory({});
    }

    struct Result {
        int starts = 0;
        uint64_t underruns = 0;
        bool treePlaying = false;
    };

    // Starts the tree afresh every 100 ms (or as soon as the last start is
    // done) with a volume event, with one more core kept busy meanwhile.
    Result Soak(std::chrono::milliseconds length) {
        Result result;
        cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
        EXPECT_TRUE(cTavoRuntime::IsInitialised());
        EXPECT_NE(mDevice, nullptr);
        if (!mDevice) return result;
        cCpuLoad load;
        const Clock::time_point end = Clock::now() + length;
        Clock::time_point next = Clock::now();
        while (Clock::now() < end) {
            std::this_thread::sleep_until(next);
            next += std::chrono::milliseconds(100);
            ForgetTree();
            cTavoRuntime::EventV("Big Tree", 0, nullptr);
            const double volume = (result.starts % 2) ? 0.5 : 1.0;
            cTavoRuntime::EventV("Music Volume", 1, &volume);
            ++result.starts;
            next = std::max(next, Clock::now());
        }
        // The last start sounds once the mixing thread has run a pass over it.
        for (int wait = 0; wait < 50 && !result.treePlaying; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            cAutoCriticalSection lock(GetAudioLock());
            cSound* tree = cKestSoundSystem::Instance()->FindSound(HashString("Big Tree"));
            result.treePlaying = tree && tree->IsPlaying();
        }
        // Read under the lock: the mixing thread counts while it holds it.
        cAutoCriticalSection lock(GetAudioLock());
        result.underruns = mDevice->GetUnderruns().GetUnderruns();
        std::printf("soak of %lld ms: %d starts, %llu underruns\n", static_cast<long long>(length.count()),
                    result.starts, static_cast<unsigned long long>(result.underruns));
        return result;
    }

    // Lets go of every object of the tree, so that the next start builds it
    // anew: parents first, as a parent's kill reaches its children.
    static void ForgetTree() {
        cAutoCriticalSection lock(GetAudioLock());
        for (const std::string& name : sTreePatches) cKestSoundSystem::Instance()->ForgetPatch(HashString(name));
    }

    static std::string* sArchive;
    static std::vector<std::string> sTreePatches;
    bayvane::test::TempFolder mDir;
    cNullOutputDevice* mDevice = nullptr;
};

std::string* EventSoak::sArchive = nullptr;
std::vector<std::string> EventSoak::sTreePatches;

} // namespace

TEST_F(EventSoak, StartingTheLargestTreeEvery100MsFor20SecondsNeverStarvesTheSink) {
    const Result result = Soak(std::chrono::seconds(20));
    EXPECT_GE(result.starts, 20);
    EXPECT_TRUE(result.treePlaying);
    EXPECT_EQ(result.underruns, 0u);
}

TEST_F(EventSoak, AnAttachStepHeldFor200MsIsHeardAsUnderruns) {
    // Longer than the ring's 186 ms: the proof that the soak above would notice a stall.
    cKestSoundSystem::SetAttachDelay(std::chrono::milliseconds(200));
    const Result result = Soak(std::chrono::seconds(2));
    EXPECT_GE(result.starts, 2);
    EXPECT_GT(result.underruns, 0u);
}
