// Reading a player's stored display and sound choices, and the renderer factory's choice of back end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "display/context/PlayerDisplaySettings.h"
#include "display/context/RendererFactory.h"
#include "display/sound/SoundEventSink.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/testing/NullRenderWindow.h"
#include "display/window/sdl/DesktopSdl.h"

namespace vux {
namespace {

// Wraps the given child elements in a framework root, as the setting loaders expect.
RefCounterPtr<XmlNode> Data(const std::string& children) {
    return test::ParseXml("<framework>" + children + "</framework>");
}

// Three positive numbers must appear, separated by any non-digit text, and text after them is
// ignored. A zero, a missing or unreadable number, or a number too large makes the text invalid.
TEST(PlayerDisplaySettingsTest, StoredVideoModeNeedsThreeNonZeroNumbers) {
    const struct {
        const wchar_t* text;
        bool valid;
        VideoMode mode;
    } cases[] = {
        {L"1024x768x32", true, {1024, 768, 32}},
        {L" 800 * 600 - 16", true, {800, 600, 16}},
        {L"1280:1024:24 trailing", true, {1280, 1024, 24}},
        {L"1024x768x0", false, {}},
        {L"0x768x32", false, {}},
        {L"1024x768", false, {}},
        {L"1024x768x", false, {}},
        {L"abc", false, {}},
        {L"", false, {}},
        {L"99999999999x768x32", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.text));
        // The output starts as {1, 2, 3}, so any change on a failed parse would show.
        VideoMode mode{1, 2, 3};
        EXPECT_EQ(ParseStoredVideoMode(c.text, mode), c.valid);
        EXPECT_EQ(mode, (c.valid ? c.mode : VideoMode{1, 2, 3})) << "an invalid text leaves the output alone";
        VideoMode loaded;
        // The same text read through a VideoMode element must give the same validity.
        EXPECT_EQ(LoadVideoModeSetting(*Data("<VideoMode>" + WideToUtf8(c.text) + "</VideoMode>"), loaded), c.valid);
    }
    VideoMode none;
    EXPECT_FALSE(LoadVideoModeSetting(*Data(""), none));
}

// A missing Fullscreen element returns the caller's default. A volume missing or unreadable
// ("bad") reads as 1.0, while a stored 0 stays 0.
TEST(PlayerDisplaySettingsTest, FullScreenAndVolumesFallBackToDefaults) {
    EXPECT_TRUE(LoadFullscreenSetting(*Data(""), true));
    EXPECT_FALSE(LoadFullscreenSetting(*Data(""), false));
    EXPECT_FALSE(LoadFullscreenSetting(*Data("<Fullscreen>false</Fullscreen>"), true));
    EXPECT_TRUE(LoadFullscreenSetting(*Data("<Fullscreen>true</Fullscreen>"), false));

    const RefCounterPtr<XmlNode> stored =
        Data("<SoundVolume><Effects>0.25</Effects><Background>bad</Background><Music>0</Music></SoundVolume>");
    EXPECT_EQ(LoadSoundVolumeSetting(*stored, SoundChannelSfx), 0.25f);
    EXPECT_EQ(LoadSoundVolumeSetting(*stored, SoundChannelEnvironments), 1.0f);
    EXPECT_EQ(LoadSoundVolumeSetting(*stored, SoundChannelMusic), 0.0f);
    EXPECT_EQ(LoadSoundVolumeSetting(*Data(""), SoundChannelMusic), 1.0f);
}

// A damaged player file: values beyond full scale or below silence are held
// to the range with a log line; text that is no finite number reads as absent.
TEST(PlayerDisplaySettingsTest, VolumesOutsideTheRangeAreClampedWhenRead) {
    // For example, -1e30 and -0.5 are clamped to 0 and 7 to 1, each with a log line. NaN, the
    // infinities and 1e39 give the default 1.0 with no log line.
    const struct {
        const char* text;
        float expected;
        bool logged;
    } cases[] = {
        {"-1e30", 0.0f, true}, {"7", 1.0f, true},     {"-0.5", 0.0f, true},  {"1.0000001", 1.0f, true},
        {"0", 0.0f, false},    {"1", 1.0f, false},    {"0.5", 0.5f, false},  {"nan", 1.0f, false},
        {"inf", 1.0f, false},  {"-inf", 1.0f, false}, {"1e39", 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new recorder for each case, so Contains sees only that case's log lines.
        test::LogRecorder log;
        const RefCounterPtr<XmlNode> stored =
            Data(std::string("<SoundVolume><Music>") + c.text + "</Music></SoundVolume>");
        EXPECT_EQ(LoadSoundVolumeSetting(*stored, SoundChannelMusic), c.expected);
        EXPECT_EQ(log.Contains("Player settings: SoundVolume/Music"), c.logged);
    }
}

// The stored id is "index: name" and must match exactly, case included. For an unknown,
// differently cased or missing id, the primary display (0: Main) is returned, so a monitor always
// comes back.
TEST(PlayerDisplaySettingsTest, StoredMonitorOrThePrimaryOne) {
    test::FakeDisplaySystem system;
    system.AddDisplay(L"Main", test::Setting(1280, 1024, 32), {test::Setting(1024, 768, 32)});
    system.AddDisplay(L"Side", test::Setting(1280, 1024, 32), {test::Setting(1024, 768, 32)}, 1280, 0);
    impl::DesktopSdl desktop(system);
    const struct {
        const char* stored;
        const wchar_t* expected;
    } cases[] = {
        {"<MonitorId>1: Side</MonitorId>", L"1: Side"},
        {"<MonitorId>0: Main</MonitorId>", L"0: Main"},
        {"<MonitorId>2: Unplugged</MonitorId>", L"0: Main"},
        {"<MonitorId>1: side</MonitorId>", L"0: Main"},
        {"", L"0: Main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        RefCounterPtr<Monitor> monitor = LoadMonitorSetting(*Data(c.stored), desktop);
        ASSERT_TRUE(monitor);
        EXPECT_EQ(monitor->GetId(), c.expected);
    }
}

// The factory is a shared singleton, so this test puts recording constructors in place and clears
// them at the end.
TEST(RendererFactoryTest, OpenGLOnlyWhenPreferred) {
    test::UserDataSandbox sandbox;
    std::vector<std::string> made;
    RendererFactory& factory = RendererFactory::Instance();
    factory.SetConstructor(RendererBackEndDirect3D8, [&made](Window* window) {
        made.push_back("Direct3D8");
        return RefCounterPtr<Renderer>(new test::RecordingRenderer(window));
    });
    factory.SetConstructor(RendererBackEndOpenGL, [&made](Window* window) {
        made.push_back("OpenGL");
        return RefCounterPtr<Renderer>(new test::RecordingRenderer(window));
    });
    RefCounterPtr<test::NullRenderWindow> window(new test::NullRenderWindow());
    const struct {
        std::set<int> preferences;
        const char* backEnd;
    } cases[] = {
        {{}, "Direct3D8"}, {{1}, "Direct3D8"}, {{0}, "OpenGL"}, {{0, 1}, "OpenGL"}, {{5}, "Direct3D8"},
    };
    // Preference 0 picks OpenGL. An empty set, 1 or the unknown 5 all pick Direct3D8, and exactly
    // one constructor runs for each call.
    for (const auto& c : cases) {
        made.clear();
        RefCounterPtr<Renderer> renderer = factory.CreateRenderer(c.preferences, window.Get());
        ASSERT_TRUE(renderer);
        EXPECT_EQ(made, std::vector<std::string>({c.backEnd}));
    }
    // Clearing both constructors keeps these lambdas, which capture the local made, out of later
    // tests.
    factory.SetConstructor(RendererBackEndDirect3D8, {});
    factory.SetConstructor(RendererBackEndOpenGL, {});
}

} // namespace
} // namespace vux
