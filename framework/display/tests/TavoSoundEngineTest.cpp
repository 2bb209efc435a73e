// The audio-runtime binding against the recording stand-in of libTavoAPI.so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ResourceLoader.h"
#include "core/testing/LogRecorder.h"
#include "display/sound/TavoSoundEngine.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/SoundTesting.h"
#include "display/testing/tavo/FakeTavoApi.h"

namespace vux {
namespace {

using test::FakeTavoApi;
using test::ScopedSoundService;
using Calls = std::vector<std::string>;

const Calls InitAtFullVolume = {"TavoInit /data/Bayvane null", "TavoEvent Sfx Volume( 1 )",
                                "TavoEvent Environments Volume( 1 )", "TavoEvent Music Volume( 1 )"};

// Each test clears FakeTavoApi's recorded calls on entry and exit, because that record is static
// and shared by every test in the process.
class TavoSoundEngineTest : public ::testing::Test {
protected:
    TavoSoundEngineTest() { FakeTavoApi::Clear(); }
    ~TavoSoundEngineTest() override { FakeTavoApi::Clear(); }

    // Builds an engine with no window and the data folder that InitAtFullVolume expects, held by
    // RefCounterPtr so that dropping the last reference runs the engine's teardown.
    RefCounterPtr<TavoSoundEngine> Make(Sound& sound) {
        return RefCounterPtr<TavoSoundEngine>(new TavoSoundEngine(nullptr, L"/data/Bayvane", sound));
    }
};

// With hardware reported absent the engine never starts, is not counted, and ignores play,
// parameter and enable calls. The two checks after the inner scope also cover its destruction,
// which must not reach the runtime or the log.
TEST_F(TavoSoundEngineTest, WithoutHardwareNothingReachesTheRuntime) {
    ScopedSoundService sound(false);
    test::LogRecorder log;
    {
        RefCounterPtr<TavoSoundEngine> engine = Make(sound.Get());
        EXPECT_FALSE(engine->IsInitialized());
        EXPECT_EQ(TavoSoundEngine::GetInstanceCount(), 0);
        engine->PlayEvent("Click", 5);
        engine->PlayEvent("Theme", 9);
        engine->SetParameter("Sfx Volume", 0.5);
        sound->SetEnabled(false);
        sound->SetEnabled(true);
    }
    EXPECT_TRUE(FakeTavoApi::Calls().empty());
    EXPECT_TRUE(log.Lines().empty());
}

// The first engine's start sends InitAtFullVolume and logs one Info line. Dropping the only engine
// logs two lines, calls TavoShutdown once and brings the instance count back to 0.
TEST_F(TavoSoundEngineTest, StartsWithTheVolumesAndShutsDownWithTheLastEngine) {
    ScopedSoundService sound(true);
    test::LogRecorder log;
    {
        RefCounterPtr<TavoSoundEngine> engine = Make(sound.Get());
        EXPECT_TRUE(engine->IsInitialized());
        EXPECT_EQ(TavoSoundEngine::GetInstanceCount(), 1);
        EXPECT_EQ(FakeTavoApi::Calls(), InitAtFullVolume);
        EXPECT_TRUE(log.Contains("(Info) Sound hardware is available and TavoSoundEngine is initialized."));
        // Clearing both records after the start checks leaves only the single event that the
        // volume change sends.
        FakeTavoApi::Clear();
        log.Clear();
        // A channel volume change is forwarded at once as a "<channel> Volume( value )" event and
        // is also logged at Info level.
        sound->SetVolume(SoundChannelMusic, 0.25f);
        EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoEvent Music Volume( 0.25 )"}));
        EXPECT_EQ(log.Lines(), Calls({"(Info) Music Volume( 0.25 )"}));
        FakeTavoApi::Clear();
        log.Clear();
    }
    EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoShutdown"}));
    EXPECT_EQ(log.Lines(), Calls({"(Info) TavoSoundEngine before shutdown.", "(Info) TavoSoundEngine shutdown."}));
    EXPECT_EQ(TavoSoundEngine::GetInstanceCount(), 0);
}

// The wide data folder reaches TavoInit as UTF-8 bytes, and the real window replaces the "null"
// seen elsewhere.
TEST_F(TavoSoundEngineTest, DataFolderGoesAsUtf8WithTheWindowHandle) {
    ScopedSoundService sound(true);
    RefCounterPtr<test::NullRenderWindow> window(new test::NullRenderWindow());
    RefCounterPtr<TavoSoundEngine> engine(new TavoSoundEngine(window.Get(), L"/d\u00e4ta/\u97f3", sound.Get()));
    ASSERT_FALSE(FakeTavoApi::Calls().empty());
    EXPECT_EQ(FakeTavoApi::Calls().front(), "TavoInit /d\xc3\xa4ta/\xe9\x9f\xb3 null");
    // The engine listens to its window, and lets it go with itself.
    EXPECT_TRUE(window->HasEventSink(engine.Get()));
    // The raw pointer is kept only for comparison after Reset, when the engine is gone and the
    // window must no longer list it.
    TavoSoundEngine* listener = engine.Get();
    engine.Reset();
    EXPECT_FALSE(window->HasEventSink(listener));
}

// Only flags 5 is gated by the effect volume. It is sent when Sfx is above 0.01 (0.011 passes,
// 0.01, 0 and -1 do not). Every other flags value tried is sent even at Sfx 0.
TEST_F(TavoSoundEngineTest, LayoutSoundStartsNeedSomeEffectVolume) {
    ScopedSoundService sound(true);
    RefCounterPtr<TavoSoundEngine> engine = Make(sound.Get());
    const struct {
        float sfx;
        int flags;
        bool sent;
    } cases[] = {
        {0.01f, 5, false}, {0.011f, 5, true}, {0.0f, 5, false}, {-1.0f, 5, false},
        {0.0f, 6, true},   {0.0f, 9, true},   {0.0f, 10, true}, {0.0f, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sfx) + " flags " + std::to_string(c.flags));
        // The volume is set before Clear, so the volume event it sends is not counted and only
        // PlayEvent's call remains.
        sound->SetVolume(SoundChannelSfx, c.sfx);
        FakeTavoApi::Clear();
        engine->PlayEvent("Click", c.flags);
        EXPECT_EQ(FakeTavoApi::Calls(), c.sent ? Calls({"TavoEvent Click"}) : Calls());
    }
}

TEST_F(TavoSoundEngineTest, LanguagePlaceholderIsExpandedEverywhere) {
    ScopedSoundService sound(true);
    struct LanguageScope {
        // The destructor unregisters the ResourceLoader singleton, so the "de" language set here
        // lives only as long as this scope.
        LanguageScope() { ResourceLoader::Instance().SetLanguageId(L"de"); }
        ~LanguageScope() { impl::UnregisterSingleton(SingletonHolderT<ResourceLoader>::Holder()); }
    } language;
    RefCounterPtr<TavoSoundEngine> engine = Make(sound.Get());
    // The name registered with FakeTavoApi is the expanded one, so the parameter call can match it
    // only if {lng} is replaced before the runtime sees the name.
    FakeTavoApi::AddParameterEvent("Voice de");
    FakeTavoApi::Clear();
    test::LogRecorder log;
    // Every occurrence of {lng} is replaced, not just the first: "Speech {lng}/{lng}" becomes
    // "Speech de/de".
    engine->PlayEvent("Speech {lng}/{lng}", 9);
    engine->SetParameter("Voice {lng}", 0.5);
    EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoEvent Speech de/de", "TavoEvent Voice de( 0.5 )"}));
    EXPECT_EQ(log.Lines(), Calls({"(Info) Speech de/de", "(Info) Voice de( 0.5 )"}));
}

TEST_F(TavoSoundEngineTest, SecondEngineSendsButNeverStartsTheRuntime) {
    // Both destruction orders are run, to show that the runtime stops only with whichever engine
    // goes last.
    for (const bool firstGoesFirst : {false, true}) {
        SCOPED_TRACE(firstGoesFirst ? "first destroyed first" : "second destroyed first");
        ScopedSoundService sound(true);
        FakeTavoApi::Clear();
        test::LogRecorder log;
        RefCounterPtr<TavoSoundEngine> first = Make(sound.Get());
        RefCounterPtr<TavoSoundEngine> second = Make(sound.Get());
        // The second engine logs an error and sends no TavoInit of its own, yet it is counted and
        // can still send events through the already running runtime.
        EXPECT_TRUE(log.Contains("(Error) Multiple instances of TavoSoundEngine are not supported by TAVO runtime."));
        EXPECT_EQ(FakeTavoApi::Calls(), InitAtFullVolume);
        EXPECT_EQ(TavoSoundEngine::GetInstanceCount(), 2);
        FakeTavoApi::Clear();
        second->PlayEvent("Theme", 9);
        EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoEvent Theme"}));

        FakeTavoApi::Clear();
        (firstGoesFirst ? first : second).Reset();
        EXPECT_TRUE(FakeTavoApi::Calls().empty()) << "the runtime keeps running for the other engine";
        (firstGoesFirst ? second : first).Reset();
        EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoShutdown"}));
        EXPECT_EQ(TavoSoundEngine::GetInstanceCount(), 0);
    }
}

// Disabling sound shuts the runtime down. Re-enabling starts it again with the current channel
// volumes, including one changed while it was off (Music 0.75). No "initialized" Info line is
// logged a second time.
TEST_F(TavoSoundEngineTest, SwitchingSoundOffAndOnRestartsTheRuntime) {
    ScopedSoundService sound(true);
    RefCounterPtr<TavoSoundEngine> engine = Make(sound.Get());
    // This volume is set before Clear, so its event is not checked here, but its 0.5 must reappear
    // in the restart sequence.
    sound->SetVolume(SoundChannelEnvironments, 0.5f);
    FakeTavoApi::Clear();
    test::LogRecorder log;

    sound->SetEnabled(false);
    EXPECT_FALSE(engine->IsInitialized());
    EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoShutdown"}));
    // Volumes changed meanwhile are not sent, and nothing is played.
    sound->SetVolume(SoundChannelMusic, 0.75f);
    engine->PlayEvent("Theme", 9);
    EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoShutdown"}));

    FakeTavoApi::Clear();
    sound->SetEnabled(true);
    EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoInit /data/Bayvane null", "TavoEvent Sfx Volume( 1 )",
                                           "TavoEvent Environments Volume( 0.5 )", "TavoEvent Music Volume( 0.75 )"}));
    EXPECT_EQ(TavoSoundEngine::GetInstanceCount(), 1);
    EXPECT_FALSE(log.Contains("initialized"));
}

// An engine created while sound is off makes no calls and is not counted. Enabling sound later
// gives it the full start, so its destruction still owes a TavoShutdown.
TEST_F(TavoSoundEngineTest, EngineSwitchedOnLaterStillShutsTheRuntimeDown) {
    ScopedSoundService sound(true);
    sound->SetEnabled(false);
    RefCounterPtr<TavoSoundEngine> engine = Make(sound.Get());
    EXPECT_TRUE(FakeTavoApi::Calls().empty());
    EXPECT_EQ(TavoSoundEngine::GetInstanceCount(), 0);
    sound->SetEnabled(true);
    EXPECT_EQ(FakeTavoApi::Calls(), InitAtFullVolume);
    FakeTavoApi::Clear();
    engine.Reset();
    EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoShutdown"}));
    EXPECT_EQ(TavoSoundEngine::GetInstanceCount(), 0);
}

} // namespace
} // namespace vux
