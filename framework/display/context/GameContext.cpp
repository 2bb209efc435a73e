// Building, re-applying and tearing down the application context.
#include "display/context/GameContext.h"

#include <set>

#include "core/Debug.h"
#include "core/Locale.h"
#include "core/Log.h"
#include "core/PlayerManager.h"
#include "core/ResourceLoader.h"
#include "core/SettingValue.h"
#include "core/TextTable.h"
#include "display/context/PlayerDisplaySettings.h"
#include "display/image/Viewport.h"
#include "display/window/sdl/DisplaySystemSdl.h"
#include "display/window/sdl/MessageBoxSdl.h"

namespace vux {

namespace {

// Default PrepareWindows. It sets the extra flags for windows created afterwards (OpenGL when
// asked, none otherwise), so it must run before the window is made.
void PrepareSdlWindows(bool openGL) {
    impl::InstallMessageBoxSdl();
    impl::DisplaySystemSdl::Instance().SetExtraWindowFlags(openGL ? SDL_WINDOW_OPENGL : 0);
}

// Fills each empty entry with the process singleton or default and keeps entries the caller set.
// FullScreen and MainMusic stay optional and are resolved where they are used.
GameContextServices CompleteServices(GameContextServices services) {
    if (!services.DesktopService) services.DesktopService = &Desktop::Instance();
    if (!services.SoundService) services.SoundService = &Sound::Instance();
    if (!services.Factory) services.Factory = &RendererFactory::Instance();
    if (!services.PrepareWindows) services.PrepareWindows = &PrepareSdlWindows;
    // The text is looked up on each call, so UpdateTitle after a language change gets the new
    // wording.
    if (!services.ApplicationTitle) services.ApplicationTitle = [] { return GetText(L"ApplicationTitle"); };
    // An empty string counts as not given, so an explicitly empty folder is also replaced.
    if (services.DataFolder.empty()) services.DataFolder = ResourceLoader::Instance().GetDataDirectory();
    return services;
}

} // namespace

// Builds in dependency order: the monitor and mode come from the player's file and the framework
// settings. PrepareWindows runs before the controller creates the window, and the renderer is made
// for that window. Sound, projection, the player's display choices, cache and fonts follow.
GameContext::GameContext(const SettingsNode& framework, GameContextServices services)
    : m_services(CompleteServices(std::move(services))) {
    std::unique_ptr<PlayerDataFile> playerData = GetActivePlayerFrameworkData();
    const XmlNode& stored = *playerData->GetRoot();
    // This only notes the file; construction goes on and the loaders below fall back to defaults
    // or clamp.
    if (HoldsRefusedDisplaySetting(stored)) playerData->NoteRefused(L"The player's choices file");

    RefCounterPtr<Monitor> monitor = LoadMonitorSetting(stored, GetDesktop());
    const VideoModeLimits limits = ReadModeLimits(framework, monitor.Get());
    VideoMode askedMode;
    // Keeps the request default-constructed when the stored mode is missing or rejected.
    if (!LoadVideoModeSetting(stored, askedMode)) askedMode = VideoMode();
    // Precedence is the services' FullScreen, then the player's stored choice, then
    // "Window/Fullscreen" (true if absent). value_or evaluates its argument, so the stored setting
    // is read even when FullScreen is set.
    const bool fullScreen = m_services.FullScreen.value_or(
        LoadFullscreenSetting(stored, ReadSettingValue<bool>(framework, L"Window/Fullscreen", true)));
    const bool cooperative = ReadSettingValue<bool>(framework, L"Window/CooperativeMode", false);
    const bool useGL = ReadSettingValue<bool>(framework, L"Renderer/UseGL", false);
    // Must come before the controller, because the OpenGL flag only affects windows created later.
    m_services.PrepareWindows(useGL);
    m_windowModeController = RefCounterPtr<WindowModeController>(
        new WindowModeController(limits, askedMode, monitor.Get(), fullScreen, cooperative, GetDesktop()));
    Window* window = m_windowModeController->GetWindow().Get();

    std::set<int> preferences;
    if (useGL) preferences.insert(RendererBackEndOpenGL);
    m_renderer = m_services.Factory->CreateRenderer(preferences, window);
    m_renderer->SetVerticalSync(ReadSettingValue<bool>(framework, L"Renderer/VerticalSync", false));
    Log(LogInfo) << m_renderer->GetDescription();

    // Runs after the renderer exists, so a debug title can include its name.
    UpdateTitle();

    // The sound engine is built on the window, so it can only be created once the window exists.
    RefCounterPtr<TavoSoundEngine> engine(new TavoSoundEngine(window, m_services.DataFolder, GetSound()));
    m_soundContext = m_services.MainMusic ? std::make_unique<SoundContext>(engine.Get(), m_services.MainMusic->Get())
                                          : std::make_unique<SoundContext>(engine.Get());
    ApplySoundSetting(framework);

    // Needs the renderer, because the world size defaults to the screen size its graphic factory
    // reports.
    m_worldProjection = MakeWorldProjection(framework);
    m_renderer->SetWorldProjection(m_worldProjection.Get());
    m_limitFrameRate = ReadSettingValue<bool>(framework, L"Renderer/LimitFrameRate", false);

    // Applies the stored mode and volumes to the live window and sound, with the services'
    // FullScreen still taking precedence.
    ApplyPlayerDisplaySettings(*this, stored, m_services.FullScreen);
    playerData.reset();

    m_graphicCache = std::make_unique<GraphicCache>(m_renderer.Get());
    m_fontManager = impl::BitmapFontImplManager::Create(m_renderer.Get());
    // Fonts created without naming a manager use the run's one.
    impl::BitmapFontImplManager::SetDefault(m_fontManager.Get());

    // Subscribing last means a throw anywhere above never leaves the context registered, and
    // m_subscribed tells the destructor whether to unsubscribe.
    Locale::Instance().GetListeners().AddEventSink(this);
    PlayerManager::Instance().AddEventSink(this);
    m_subscribed = true;
}

GameContext::~GameContext() {
    if (m_subscribed) {
        // TryGet skips a singleton that no longer exists, so no new instance is created during
        // shutdown.
        if (Locale* locale = SingletonHolderT<Locale>::TryGet()) locale->GetListeners().RemoveEventSink(this);
        if (PlayerManager* players = SingletonHolderT<PlayerManager>::TryGet()) players->RemoveEventSink(this);
    }
    // Teardown order: the cache before the renderer it uses, sound while the window exists, fonts
    // before the renderer, then the renderer, window controller and projection.
    m_graphicCache.reset();
    // Shuts the audio runtime down while the window still exists.
    m_soundContext.reset();
    // Clears the process-wide default only while it is still this context's manager, so a newer
    // context's manager is left in place.
    if (impl::BitmapFontImplManager::GetDefault() == m_fontManager.Get())
        impl::BitmapFontImplManager::SetDefault(nullptr);
    m_fontManager.Reset();
    m_allowedControls = AllowedControlsFilter();
    m_renderer.Reset();
    m_windowModeController.Reset();
    m_worldProjection.Reset();
}

// Colour depth comes from "Window/ColorBits". Its default is the monitor's current depth or, with
// no monitor, the VideoModeLimits default. Absent ranges reach ParseResolutionRanges as empty
// strings.
VideoModeLimits GameContext::ReadModeLimits(const SettingsNode& framework, Monitor* monitor) const {
    const int defaultBits = monitor ? monitor->GetCurrentMode().ColorBits : VideoModeLimits().ColorBits;
    const std::wstring rangeX = framework.GetValue(L"Window/Resolutions/RangeX", std::wstring());
    const std::wstring rangeY = framework.GetValue(L"Window/Resolutions/RangeY", std::wstring());
    const int colorBits = ReadSettingValue<int>(framework, L"Window/ColorBits", defaultBits);
    return ParseResolutionRanges(rangeX, rangeY, colorBits);
}

// With no GameWorld settings the world matches the screen: a 1920 by 1080 screen gives the
// rectangle 0,0 to 1920,1080. The scale mode is parsed from the KeepAspectRatio text, which is
// empty when absent.
RefCounterPtr<WorldProjection> GameContext::MakeWorldProjection(const SettingsNode& framework) const {
    int screenWidth = 0;
    int screenHeight = 0;
    m_renderer->GetGraphicFactory().GetScreenSize(screenWidth, screenHeight);
    const float width = ReadSettingValue<float>(framework, L"GameWorld/Width", static_cast<float>(screenWidth));
    const float height = ReadSettingValue<float>(framework, L"GameWorld/Height", static_cast<float>(screenHeight));
    RefCounterPtr<WorldProjection> projection(new WorldProjection(RectF(0.0f, 0.0f, width, height)));
    projection->GetViewport().ScaleMode =
        ParseWorldScaleMode(framework.GetValue(L"GameWorld/KeepAspectRatio", std::wstring()));
    return projection;
}

void GameContext::ApplySoundSetting(const SettingsNode& framework) {
    // Fires StateChanged only on a change, and only with hardware.
    GetSound().SetEnabled(!ReadSettingValue<bool>(framework, L"Sound/Disable", false));
}

// In debug mode a title T becomes "T (Debug, name)" with the renderer's name, or "T (Debug)"
// before a renderer exists.
void GameContext::UpdateTitle() {
    std::wstring title = m_services.ApplicationTitle();
    if (IsDebugMode()) {
        title += L" (Debug";
        if (m_renderer) title += L", " + m_renderer->GetName();
        title += L")";
    }
    GetWindow().SetTitle(title);
}

// Uses the monitor the window is on now, and leaves the window, the title and the player's choices
// alone. A false keepGraphicCache drops all cached graphics. A new projection always replaces the
// old one.
void GameContext::ApplySettings(const SettingsNode& framework, bool keepGraphicCache) {
    RefCounterPtr<Monitor> monitor = GetDesktop().GetMonitorOfWindow(GetWindow());
    m_windowModeController->SetModeLimits(ReadModeLimits(framework, monitor.Get()));
    m_renderer->SetVerticalSync(ReadSettingValue<bool>(framework, L"Renderer/VerticalSync", false));
    if (!keepGraphicCache) m_graphicCache->Clear();
    m_worldProjection = MakeWorldProjection(framework);
    m_renderer->SetWorldProjection(m_worldProjection.Get());
    m_limitFrameRate = ReadSettingValue<bool>(framework, L"Renderer/LimitFrameRate", false);
    ApplySoundSetting(framework);
}

void GameContext::Pause(bool pause) {
    for (const RefCounterPtr<RendererClock>& clock : m_renderer->GetClocks()) {
        if (pause)
            clock->Pause();
        else
            clock->Resume();
    }
    Log(LogInfo) << (pause ? L"Game paused." : L"Game resumed.");
}

// The old pointer is returned still referenced, so the caller keeps it alive and can put it back.
RefCounterPtr<WorldProjection> GameContext::SetWorldProjection(WorldProjection* projection) {
    RefCounterPtr<WorldProjection> previous = m_worldProjection;
    m_worldProjection = projection;
    return previous;
}

// A temporary language switch leaves the title alone; only a lasting change re-reads the title
// text.
void GameContext::LanguageChanged(Locale& locale, bool temporary) {
    (void)locale;
    if (!temporary) UpdateTitle();
}

// Saves the current display and volumes into the outgoing player's file before the new player's
// choices overwrite them; a null previous skips the save.
void GameContext::ActivePlayerChanged(RefCounterPtr<Player> player, RefCounterPtr<Player> previous) {
    if (previous) {
        std::unique_ptr<PlayerDataFile> data = GetPlayerFrameworkData(*previous);
        SavePlayerDisplaySettings(*data, *this);
    }
    // The default player has no choices of its own: the display stays as it is.
    if (player && !player->IsDefault()) {
        std::unique_ptr<PlayerDataFile> data = GetPlayerFrameworkData(*player);
        if (HoldsRefusedDisplaySetting(*data->GetRoot())) data->NoteRefused(L"The player's choices file");
        // Unlike at construction, no window mode override is passed here.
        ApplyPlayerDisplaySettings(*this, *data->GetRoot());
    }
}

} // namespace vux
