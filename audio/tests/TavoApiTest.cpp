// Tests of libTavoAPI.so loaded as the game loads it: lifecycle calls in any order are safe
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "testing/ArchiveFixtures.h"
#include "testing/TempFolder.h"

namespace {

using InitFn = void (*)(const char*, void*);
using ShutdownFn = void (*)();
using EventFn = void (*)(const char*, ...);
using EventFFn = void (*)(const char*, float);

// The library as the game loads it: only the four C functions are reachable.
class TavoApi : public testing::Test {
protected:
    void SetUp() override {
        mLibrary = dlopen(TAVO_API_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mLibrary, nullptr) << dlerror();
        mInit = reinterpret_cast<InitFn>(dlsym(mLibrary, "TavoInit"));
        mShutdown = reinterpret_cast<ShutdownFn>(dlsym(mLibrary, "TavoShutdown"));
        mEvent = reinterpret_cast<EventFn>(dlsym(mLibrary, "TavoEvent"));
        mEventF = reinterpret_cast<EventFFn>(dlsym(mLibrary, "TavoEvent_F"));
        ASSERT_TRUE(mInit && mShutdown && mEvent && mEventF);
    }
    void TearDown() override {
        if (mLibrary) dlclose(mLibrary);
    }

    void* mLibrary = nullptr;
    InitFn mInit = nullptr;
    ShutdownFn mShutdown = nullptr;
    EventFn mEvent = nullptr;
    EventFFn mEventF = nullptr;
};

TEST_F(TavoApi, LifecycleCallsInAnyOrderAreSafe) {
    bayvane::test::TempFolder dir;
    dir.Write("Sounds.TAV", Kest::test::PackOrFail("Sounds.TAV", Kest::test::ProjectXml({})));
    mShutdown();     // without Init: only closes archives
    mEvent("Click"); // before Init: ignored
    mInit(dir.Str().c_str(), nullptr);
    mInit(dir.Str().c_str(), nullptr);
    mEvent("Pause");
    mEvent("Sfx Volume", 0.5);
    mEventF("Music Volume", 0.5f);
    mEvent("Unpause");
    mShutdown();
    mInit(nullptr, nullptr);
    mShutdown();
    EXPECT_EQ(dlsym(mLibrary, "_ZN4Kest8cPersist4InitEPKc"), nullptr);
}

} // namespace
