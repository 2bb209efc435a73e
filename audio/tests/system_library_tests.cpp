// The shared library as the game uses it: loaded with dlopen, started on a
// data folder, sent events, shut down and unloaded.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/HashString.h"
#include "files/TavPack.h"
#include "testing/TempDir.h"
#include "testing/system_ProjectText.h"

namespace {

using tInit = void (*)(const char*, void*);
using tShutdown = void (*)();
using tEvent = void (*)(const char*, ...);
using tEventF = void (*)(const char*, float);

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old, mHadOld = true;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (mHadOld)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::string mOld;
    bool mHadOld = false;
};

std::string MasterSectionProject() {
    using KestTest::StringList;
    return KestTest::ProjectText({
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

    void RunGameSession() {
        mInit(mDir.Str().c_str(), nullptr);
        mEvent("Sfx Volume", 0.5);
        mEvent("Environments Volume", 1.0);
        mEventF("Music Volume", 0.25f);
        mEvent("Click");
        mEvent(nullptr);
        mEvent("Pause");
        mEvent("Unpause");
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        mEvent("Click");
        mShutdown();
    }

    Kest::Testing::TempDir mDir;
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
    ScopedEnvironment output("TAVO_AUDIO_OUTPUT", "null");
    RunGameSession();
    // A second session in the same load starts from scratch.
    RunGameSession();
}

TEST_F(LibraryTest, StaysSilentWithoutAnOutputAndUnloads) {
    ScopedEnvironment output("TAVO_AUDIO_OUTPUT", "none");
    RunGameSession();
    RunGameSession();
}

TEST_F(LibraryTest, ShutdownWithoutInitAndEventsBeforeInitDoNothing) {
    mShutdown();
    mEvent("Click");
    mEvent("Pause");
    mEventF("Music Volume", 1.0f);
    mShutdown();
}

} // namespace
