// The application context over the fake desktop: construction from settings,
// stored player choices, re-applied settings, pauses, language and player changes, and teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Locale.h"
#include "core/ResourceLocator.h"
#include "core/testing/LogRecorder.h"
#include "display/context/PlayerDisplaySettings.h"
#include "display/image/Image.h"
#include "display/image/Viewport.h"
#include "display/testing/ContextFixture.h"

namespace vux {
namespace {

using test::FakeTavoApi;
using Calls = std::vector<std::string>;

// What the fake audio runtime records at start-up: the data folder passed to TavoInit, then each
// of the three channels set to volume 1.
const Calls InitAtFullVolume = {"TavoInit /data/Bayvane window", "TavoEvent Sfx Volume( 1 )",
                                "TavoEvent Environments Volume( 1 )", "TavoEvent Music Volume( 1 )"};

class GameContextTest : public ::testing::Test, public test::ContextFixture {};

TEST_F(GameContextTest, EmptySettingsGiveTheDefaults) {
    // The fixture is shared by both passes, so the back-end list and the fake runtime's calls are
    // cleared before each build.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "release");
        test::DebugModeScope debugMode(debug);
        test::LogRecorder log;
        BackEnds.clear();
        FakeTavoApi::Clear();
        GameContext& context = Build();
        Window& window = context.GetWindow();
        EXPECT_TRUE(window.IsFullScreen());
        EXPECT_EQ(BackEnds, Calls({"Direct3D8"}));
        EXPECT_EQ(PreparedForOpenGL.back(), false);
        // The renderer is prepared while no window exists yet.
        EXPECT_EQ(WindowsWhenPrepared, 0u) << "prepared before the window is made";
        EXPECT_FALSE(GetRenderer().VerticalSync);
        EXPECT_FALSE(context.GetLimitFrameRate());
        EXPECT_TRUE(context.IsRunning());
        EXPECT_FALSE(context.GetAllowedControls().Enabled);
        EXPECT_EQ(context.GetCursorManager(), nullptr);
        EXPECT_TRUE(sound->IsEnabled());
        EXPECT_EQ(FakeTavoApi::Calls(), InitAtFullVolume);
        EXPECT_EQ(window.GetTitle(), debug ? L"Bayvane (Debug, Direct3D8)" : L"Bayvane");
        EXPECT_TRUE(log.Contains("(Info) Recording renderer"));

        const VideoMode mode = window.GetMode();
        const RectF world = context.GetWorldProjection()->GetView().WorldRect;
        EXPECT_EQ(world.right, static_cast<float>(mode.Width));
        EXPECT_EQ(world.bottom, static_cast<float>(mode.Height));
        EXPECT_EQ(world.left, 0.0f);
        EXPECT_EQ(world.top, 0.0f);
        EXPECT_EQ(context.GetWorldProjection()->GetViewport().ScaleMode, WorldScaleStretch);
        // The renderer draws through the context's own projection object, not through a copy.
        EXPECT_EQ(&GetRenderer().GetWorldProjection(), context.GetWorldProjection().Get());
        // The run's font manager serves fonts created without naming one.
        EXPECT_EQ(impl::BitmapFontImplManager::GetDefault(), &context.GetFontManager());
        EXPECT_TRUE(Locale::Instance().GetListeners().HasEventSink(&context));
        EXPECT_TRUE(PlayerManager::Instance().HasEventSink(&context));
        built.Reset();
        // Destroying the context unregisters its font manager as the default.
        EXPECT_EQ(impl::BitmapFontImplManager::GetDefault(), nullptr);
    }
}

TEST_F(GameContextTest, SettingsAreRead) {
    GameContext& context = Build(
        "<framework><Window><Fullscreen>false</Fullscreen><Resolutions><RangeX>800-1024</RangeX>"
        "<RangeY>600-768</RangeY></Resolutions></Window><Renderer><UseGL>true</UseGL><VerticalSync>true</VerticalSync>"
        "<LimitFrameRate>true</LimitFrameRate></Renderer><GameWorld><Width>1600</Width><Height>1200</Height>"
        "<KeepAspectRatio>stripes</KeepAspectRatio></GameWorld></framework>");
    EXPECT_FALSE(context.GetWindow().IsFullScreen());
    EXPECT_EQ(BackEnds, Calls({"OpenGL"}));
    EXPECT_EQ(PreparedForOpenGL, std::vector<bool>({true}));
    EXPECT_TRUE(GetRenderer().VerticalSync);
    EXPECT_TRUE(context.GetLimitFrameRate());
    const VideoModeLimits limits = context.GetWindowModeController()->GetModeLimits();
    // The ranges read from the settings become the width and height limits, with 32 bits per
    // pixel.
    EXPECT_EQ(limits, VideoModeLimits(800, 1024, 600, 768, 32));
    EXPECT_EQ(context.GetWorldProjection()->GetView().WorldRect.right, 1600.0f);
    EXPECT_EQ(context.GetWorldProjection()->GetView().WorldRect.bottom, 1200.0f);
    EXPECT_EQ(context.GetWorldProjection()->GetViewport().ScaleMode, WorldScaleStripes);
}

TEST_F(GameContextTest, SoundDisabledStartsThenStopsTheRuntime) {
    Build("<framework><Sound><Disable>true</Disable></Sound></framework>");
    EXPECT_FALSE(sound->IsEnabled());
    Calls expected = InitAtFullVolume;
    // With sound disabled the runtime is still started at full volume, then shut down at once.
    expected.push_back("TavoShutdown");
    EXPECT_EQ(FakeTavoApi::Calls(), expected);
}

TEST_F(GameContextTest, StoredChoicesOfTheActivePlayerAreApplied) {
    RefCounterPtr<Player> ann = AddPlayer(L"Ann",
                                          "<framework><MonitorId>1: Side</MonitorId><Fullscreen>false</Fullscreen>"
                                          "<VideoMode>1024x768x32</VideoMode><SoundVolume><Effects>0.5</Effects>"
                                          "<Music>1</Music></SoundVolume></framework>");
    PlayerManager::Instance().SetActivePlayer(ann);
    GameContext& context = Build();
    EXPECT_FALSE(context.GetWindow().IsFullScreen());
    EXPECT_EQ(context.GetWindowModeController()->GetPreferredMode(), (VideoMode{1024, 768, 32}));
    EXPECT_EQ(desktop.GetMonitorOfWindow(context.GetWindow())->GetId(), L"1: Side");
    // Ann's music volume is already 1, so only the effects channel changes and sends a call.
    EXPECT_EQ(sound->GetVolume(SoundChannelSfx), 0.5f);
    // Only the changed volume is sent after the start.
    Calls expected = InitAtFullVolume;
    expected.push_back("TavoEvent Sfx Volume( 0.5 )");
    EXPECT_EQ(FakeTavoApi::Calls(), expected);
}

TEST_F(GameContextTest, RemovedMonitorFallsBackToThePrimary) {
    RefCounterPtr<Player> ann = AddPlayer(L"Ann", "<framework><MonitorId>5: Gone</MonitorId></framework>");
    PlayerManager::Instance().SetActivePlayer(ann);
    GameContext& context = Build();
    EXPECT_EQ(desktop.GetMonitorOfWindow(context.GetWindow())->GetId(), L"0: Main");
    // The next save stores the monitor the window is on.
    std::unique_ptr<PlayerDataFile> data = GetPlayerFrameworkData(*ann);
    SavePlayerDisplaySettings(*data, context);
    // The saved monitor is the primary the window fell back to, not the gone one from the file.
    EXPECT_EQ(StoredData(*ann)->GetChildText(L"MonitorId", L""), L"0: Main");
}

// A player's choices file that reads but holds a choice the program cannot use: the save at the end writes the
// choices in use over it, so the file as it stood is kept beside as "framework.dat.bad", named in the log. A file
// whose choices are all used (or merely absent, as a monitor gone) is written over as ever.
TEST_F(GameContextTest, ChoicesThatCannotBeUsedAreKeptBesideBeforeTheSaveWritesOverThem) {
    struct Case {
        const char* what;
        const char* stored;
        bool kept;
    } const cases[] = {
        {"a mode that does not parse", "<framework><VideoMode>wide</VideoMode></framework>", true},
        {"a volume that does not read", "<framework><SoundVolume><Music>loud</Music></SoundVolume></framework>", true},
        {"a volume above full", "<framework><SoundVolume><Effects>4</Effects></SoundVolume></framework>", true},
        {"every choice used",
         "<framework><Fullscreen>false</Fullscreen><VideoMode>1024x768x32</VideoMode><SoundVolume><Music>0.5</Music>"
         "</SoundVolume><Language>EN</Language></framework>",
         false},
        {"a monitor gone", "<framework><MonitorId>5: Gone</MonitorId></framework>", false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new numbered player, so every case has its own choices file.
        RefCounterPtr<Player> player = AddPlayer(L"Player " + std::to_wstring(++number), c.stored);
        PlayerManager::Instance().SetActivePlayer(player);
        const std::string file = WideToUtf8(GetPlayerDataPath(*player, L"framework"));
        // The file is read before the build, so the bytes compared afterwards are the ones the
        // player had.
        const std::string refused = test::ReadFileBytes(file);
        GameContext& context = Build();
        // The log is recorded only after the build, so the line searched for comes from the save.
        test::LogRecorder log;
        std::unique_ptr<PlayerDataFile> data = GetPlayerFrameworkData(*player);
        SavePlayerDisplaySettings(*data, context);
        EXPECT_NE(test::ReadFileBytes(file), refused) << "written over";
        // A .bad copy exists only when the file held a refused choice; for those cases it must be
        // byte for byte the old file.
        EXPECT_EQ(std::filesystem::exists(file + ".bad"), c.kept);
        if (!c.kept) continue;
        EXPECT_EQ(test::ReadFileBytes(file + ".bad"), refused);
        EXPECT_TRUE(log.Contains("The player's choices file holds what this program refused and is kept as \"" + file +
                                 ".bad\""))
            << "the log names the copy";
    }
}

TEST_F(GameContextTest, SwitchingPlayersSavesTheOldAndAppliesTheNew) {
    RefCounterPtr<Player> ann = AddPlayer(L"Ann");
    RefCounterPtr<Player> bob = AddPlayer(L"Bob",
                                          "<framework><Fullscreen>true</Fullscreen><VideoMode>1152x864x32</VideoMode>"
                                          "<SoundVolume><Music>0.25</Music></SoundVolume></framework>");
    PlayerManager::Instance().SetActivePlayer(ann);
    GameContext& context = Build();
    WindowModeController& controller = *context.GetWindowModeController();
    ASSERT_TRUE(controller.SetPreferredMode({1024, 768, 32}, false));
    sound->SetVolume(SoundChannelMusic, 0.5f);

    PlayerManager::Instance().SetActivePlayer(bob);
    // Switching the active player saves the old player's choices in use first: the mode set above,
    // the main monitor, and both volumes.
    const RefCounterPtr<XmlNode> saved = StoredData(*ann);
    EXPECT_EQ(saved->GetChildText(L"Fullscreen", L""), L"false");
    EXPECT_EQ(saved->GetChildText(L"VideoMode", L""), L"1024x768x32");
    EXPECT_EQ(saved->GetChildText(L"MonitorId", L""), L"0: Main");
    EXPECT_EQ(saved->GetChildText(L"SoundVolume/Music", L""), L"0.5");
    EXPECT_EQ(saved->GetChildText(L"SoundVolume/Effects", L""), L"1");
    EXPECT_TRUE(context.GetWindow().IsFullScreen());
    EXPECT_EQ(controller.GetPreferredMode(), (VideoMode{1152, 864, 32}));
    EXPECT_EQ(sound->GetVolume(SoundChannelMusic), 0.25f);

    // The default player has no choices: Bob's are saved, the display stays.
    FakeTavoApi::Clear();
    // FakeTavoApi was cleared just above, so the empty call list shows that switching to the
    // default player sends nothing to the runtime.
    PlayerManager::Instance().SetActivePlayer(PlayerManager::Instance().GetDefaultPlayer());
    EXPECT_EQ(StoredData(*bob)->GetChildText(L"SoundVolume/Music", L""), L"0.25");
    EXPECT_EQ(StoredData(*bob)->GetChildText(L"VideoMode", L""), L"1152x864x32");
    EXPECT_TRUE(context.GetWindow().IsFullScreen());
    EXPECT_EQ(controller.GetPreferredMode(), (VideoMode{1152, 864, 32}));
    EXPECT_EQ(sound->GetVolume(SoundChannelMusic), 0.25f);
    EXPECT_TRUE(FakeTavoApi::Calls().empty());
}

TEST_F(GameContextTest, ApplySettingsKeepsOrEmptiesTheGraphicCache) {
    GameContext& context = Build();
    RefCounterPtr<Image> image(new Image(4, 4, PixelRGBA));
    RefCounterPtr<Texture> texture;
    context.GetRenderer()->GetGraphicFactory().CreateTextureFromRect(0, image, RectI(0, 0, 4, 4), texture);
    ASSERT_TRUE(texture);
    context.GetGraphicCache().Put(ResourceLocator(L"gfx/a.png"), texture);
    const RefCounterPtr<WorldProjection> first = context.GetWorldProjection();

    // With true the graphic cache keeps its entry; each apply also makes a new projection and
    // hands it to the renderer.
    context.ApplySettings(*test::SettingsFromXml("<framework/>"), true);
    EXPECT_EQ(context.GetGraphicCache().GetEntryCount(), 1u);
    EXPECT_NE(context.GetWorldProjection(), first) << "a new projection each time";
    EXPECT_EQ(&GetRenderer().GetWorldProjection(), context.GetWorldProjection().Get());

    context.ApplySettings(*test::SettingsFromXml("<framework><Renderer><VerticalSync>true</VerticalSync>"
                                                 "<LimitFrameRate>true</LimitFrameRate></Renderer><Sound>"
                                                 "<Disable>true</Disable></Sound><GameWorld><Width>640</Width>"
                                                 "</GameWorld><Window><Fullscreen>false</Fullscreen></Window>"
                                                 "</framework>"),
                          false);
    // With false the cache is emptied; the other settings are applied, except full screen, which
    // stays on.
    EXPECT_EQ(context.GetGraphicCache().GetEntryCount(), 0u);
    EXPECT_TRUE(GetRenderer().VerticalSync);
    EXPECT_TRUE(context.GetLimitFrameRate());
    EXPECT_FALSE(sound->IsEnabled());
    EXPECT_EQ(context.GetWorldProjection()->GetView().WorldRect.right, 640.0f);
    EXPECT_TRUE(context.GetWindow().IsFullScreen()) << "the full-screen setting is not re-read";
}

TEST_F(GameContextTest, PauseAndResumeEveryClock) {
    GameContext& context = Build();
    RefCounterPtr<RendererClock> extra;
    context.GetRenderer()->CreateClock(extra);
    extra->Delta = 0.5f;
    test::LogRecorder log;
    // Resuming with nothing paused leaves every count at 0 but is still logged.
    context.Pause(false);
    for (const auto& clock : context.GetRenderer()->GetClocks()) EXPECT_EQ(clock->PauseCount, 0);
    context.Pause(true);
    context.Pause(true);
    // Pauses nest: two pauses give a count of 2 on every clock, the extra clock's Delta drops to 0
    // and its next frame is skipped, and one resume brings the count down to 1.
    for (const auto& clock : context.GetRenderer()->GetClocks()) EXPECT_EQ(clock->PauseCount, 2);
    EXPECT_EQ(extra->Delta, 0.0f);
    EXPECT_NE(extra->SkipNextFrame, 0);
    context.Pause(false);
    for (const auto& clock : context.GetRenderer()->GetClocks()) EXPECT_EQ(clock->PauseCount, 1);
    EXPECT_EQ(log.Lines(),
              Calls({"(Info) Game resumed.", "(Info) Game paused.", "(Info) Game paused.", "(Info) Game resumed."}));
}

TEST_F(GameContextTest, OnlyACommittedLanguageChangeRenamesTheWindow) {
    GameContext& context = Build();
    Title = L"Bayvane DE";
    // The window's title is taken from Title again only when the change is notified with false.
    Locale::Instance().NotifyLanguageChanged(true);
    EXPECT_EQ(context.GetWindow().GetTitle(), L"Bayvane");
    Locale::Instance().NotifyLanguageChanged(false);
    EXPECT_EQ(context.GetWindow().GetTitle(), L"Bayvane DE");
}

TEST_F(GameContextTest, SetWorldProjectionReturnsThePrevious) {
    GameContext& context = Build();
    const RefCounterPtr<WorldProjection> first = context.GetWorldProjection();
    RefCounterPtr<WorldProjection> replacement(new WorldProjection(RectF(0, 0, 10, 10)));
    EXPECT_EQ(context.SetWorldProjection(replacement.Get()), first);
    EXPECT_EQ(context.GetWorldProjection(), replacement);
    // The context stores the replacement but does not pass it on; the renderer keeps drawing
    // through the first projection.
    EXPECT_EQ(&GetRenderer().GetWorldProjection(), first.Get()) << "the caller hands it to the renderer";
}

TEST_F(GameContextTest, AudioRuntimeStopsBeforeTheRendererGoes) {
    Build();
    FakeTavoApi::Clear();
    built.Reset();
    // The audio runtime is shut down before the renderer is destroyed, and no window is left open.
    EXPECT_EQ(FakeTavoApi::Calls(), Calls({"TavoShutdown", "renderer destroyed"}));
    EXPECT_EQ(system.GetWindowCount(), 0u);
}

TEST(AllowedControlsFilterTest, PanelsAndNamedControlsPassWhileEnabled) {
    AllowedControlsFilter filter;
    // While disabled, the filter allows every name.
    EXPECT_TRUE(filter.Allows(L"Build", false));
    filter.Enabled = true;
    filter.Names = {L"Build", L"Close"};
    const struct {
        const wchar_t* name;
        bool panel;
        bool allowed;
    } cases[] = {
        {L"Build", false, true}, {L"build", false, false}, {L"Buil", false, false},
        {L"Sell", false, false}, {L"Sell", true, true},    {L"", false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(filter.Allows(c.name, c.panel), c.allowed) << WideToUtf8(c.name);
}

class GameContextWithoutSoundTest : public ::testing::Test, public test::ContextFixture {
protected:
    // With this fixture the fake runtime records no start, volume or shutdown calls, even after
    // sound is enabled again below.
    GameContextWithoutSoundTest() : ContextFixture(false) {}
};

TEST_F(GameContextWithoutSoundTest, NothingReachesTheRuntime) {
    GameContext& context = Build("<framework><Sound><Disable>true</Disable></Sound></framework>");
    EXPECT_FALSE(sound->IsEnabled());
    context.ApplySettings(*test::SettingsFromXml("<framework/>"), true);
    EXPECT_TRUE(sound->IsEnabled());
    built.Reset();
    // Only the renderer's destruction is recorded.
    EXPECT_EQ(FakeTavoApi::Calls(), Calls({"renderer destroyed"}));
}

} // namespace
} // namespace vux
