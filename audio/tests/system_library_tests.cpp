// The shared library as the game uses it: loaded with dlopen, started on a
// data folder, sent events, shut down and unloaded.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/HashString.h"
#include "files/TavPack.h"
#include "output/CallbackTimer.h"
#include "testing/EnvironmentGuard.h"
#include "testing/StreamFixtures.h"
#include "testing/TempFolder.h"
#include "testing/system_ProjectText.h"

namespace {

using tInit = void (*)(const char*, void*);
using tShutdown = void (*)();
using tEvent = void (*)(const char*, ...);
using tEventF = void (*)(const char*, float);

// The runtime's timer threads in this process, told by name from the test program's
// own and from the sanitizers' helper threads, which come and go on their own.
std::size_t ThreadCount() {
    std::size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == Kest::cCallbackTimer::kThreadName) ++count;
    }
    return count;
}

std::string MasterSectionProject() {
    using Kest::test::StringList;
    return Kest::test::ProjectText({
        {"Master Bus Bus", "Bus", ""},
        {"Master Bus", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>"},
        {"Sfx Bus", "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"},
        {"Sfx", "MixerChannel", "<ChildName>Sfx Bus</ChildName><Volume>0.5</Volume>"},
        {"Root Mixer", "Mixer", StringList("SoundList", {"Sfx"})},
        {"Root Control Mixer Channel", "MixerChannel", "<ChildName>Root Mixer</ChildName>"},
        {"Click", "Mixer", StringList("SoundList", {"Sfx"})},
    });
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir.Write("Sounds.TAV", TavPack::WriteArchive({{Kest::HashString("Sounds.xml"), MasterSectionProject()}}));
        mLibrary = dlopen(TAVO_API_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mLibrary, nullptr) << dlerror();
        mInit = reinterpret_cast<tInit>(dlsym(mLibrary, "TavoInit"));
        mShutdown = reinterpret_cast<tShutdown>(dlsym(mLibrary, "TavoShutdown"));
        mEvent = reinterpret_cast<tEvent>(dlsym(mLibrary, "TavoEvent"));
        mEventF = reinterpret_cast<tEventF>(dlsym(mLibrary, "TavoEvent_F"));
        ASSERT_TRUE(mInit && mShutdown && mEvent && mEventF);
    }
    void TearDown() override {
        if (mLibrary) {
            EXPECT_EQ(dlclose(mLibrary), 0) << dlerror();
        }
    }

    // What the game sends during a session, between its start and its end.
    void SendGameEvents() {
        mEvent("Sfx Volume", 0.5);
        mEvent("Environments Volume", 1.0);
        mEventF("Music Volume", 0.25f);
        mEvent("Click");
        mEvent(nullptr);
        mEvent("Pause");
        mEvent("Unpause");
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        mEvent("Click");
    }

    // Unloads the library and checks that it really left the process: nothing of it
    // (a thread, a pinned symbol) keeps it mapped.
    void UnloadAndExpectItGone() {
        ASSERT_EQ(dlclose(mLibrary), 0) << dlerror();
        mLibrary = nullptr;
        void* still = dlopen(TAVO_API_PATH, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr) << "the library is still loaded";
        if (still) dlclose(still);
    }

    bayvane::test::TempFolder mDir;
    void* mLibrary = nullptr;
    tInit mInit = nullptr;
    tShutdown mShutdown = nullptr;
    tEvent mEvent = nullptr;
    tEventF mEventF = nullptr;
};

TEST_F(LibraryTest, ExportsOnlyItsFourFunctions) {
    EXPECT_EQ(dlsym(mLibrary, "_ZN4Kest16cKestSoundSystem4InitEv"), nullptr);
    EXPECT_EQ(dlsym(mLibrary, "_ZN4Kest12cTavoRuntime4InitEPKcPv"), nullptr);
}

TEST_F(LibraryTest, RunsASessionOnTheNullOutputAndUnloads) {
    bayvane::test::EnvironmentGuard output("TAVO_AUDIO_OUTPUT", "null");
    const std::size_t before = ThreadCount();
    // A second session in the same load starts from scratch.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        mInit(mDir.Str().c_str(), nullptr);
        EXPECT_GT(ThreadCount(), before); // the runtime ticks on a thread of its own
        SendGameEvents();
        mShutdown();
        EXPECT_EQ(ThreadCount(), before); // which ends with the session
    }
    UnloadAndExpectItGone();
}

TEST_F(LibraryTest, StaysSilentWithoutAnOutputAndUnloads) {
    bayvane::test::EnvironmentGuard output("TAVO_AUDIO_OUTPUT", "none");
    const std::size_t before = ThreadCount();
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        mInit(mDir.Str().c_str(), nullptr);
        EXPECT_EQ(ThreadCount(), before); // no output: nothing ticks, nothing is mixed
        SendGameEvents();
        EXPECT_EQ(ThreadCount(), before);
        mShutdown();
    }
    UnloadAndExpectItGone();
}

TEST_F(LibraryTest, ShutdownWithoutInitAndEventsBeforeInitDoNothing) {
    const std::size_t before = ThreadCount();
    mShutdown();
    mEvent("Click");
    mEvent("Pause");
    mEventF("Music Volume", 1.0f);
    mShutdown();
    EXPECT_EQ(ThreadCount(), before);
    // Nothing was left half started: a session afterwards runs and is heard.
    const std::filesystem::path wav = mDir.Path() / "after.wav";
    {
        bayvane::test::EnvironmentGuard output("TAVO_AUDIO_OUTPUT", "wav:" + wav.string());
        mInit(mDir.Str().c_str(), nullptr);
    }
    // The recording is written after every mixing tick: the session is heard once it holds frames (a minute at
    // most: a bound for a mixing thread that never runs, not a measure).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (Kest::test::RecordedSamples(wav.string()).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Kest::test::RecordedSamples(wav.string()).empty());
    mShutdown();
    EXPECT_EQ(ThreadCount(), before);
}

} // namespace
