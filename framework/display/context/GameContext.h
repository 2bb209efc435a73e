#pragma once
// The application context of one run: window, renderer, graphic cache, fonts,
// sound and world projection, built from the "framework" settings.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/LocaleEventSink.h"
#include "core/PlayerManagerEventSink.h"
#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/context/GameContextEventSink.h"
#include "display/context/RendererFactory.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/GraphicCache.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/sound/Sound.h"
#include "display/sound/SoundContext.h"
#include "display/window/Desktop.h"
#include "display/window/WindowModeController.h"

namespace vux {

namespace impl {
class CursorManagerImpl;
} // namespace impl

// The tutorial's filter: while enabled, only panels and the named controls react.
struct AllowedControlsFilter {
    bool Enabled = false;
    std::vector<std::wstring> Names;

    // Panels are never blocked; names compare exactly.
    bool Allows(const std::wstring& controlName, bool isPanel) const {
        if (!Enabled || isPanel) return true;
        return std::find(Names.begin(), Names.end(), controlName) != Names.end();
    }
};

// What the context builds on. Empty entries take the process's own services.
struct GameContextServices {
    Desktop* DesktopService = nullptr;
    Sound* SoundService = nullptr;
    RendererFactory* Factory = nullptr;
    // Called with "Renderer/UseGL" before the window is made: an OpenGL
    // window must be asked for at creation. By default it also installs the
    // SDL message box.
    std::function<void(bool openGL)> PrepareWindows;
    // The "ApplicationTitle" text in the current language by default.
    std::function<std::wstring()> ApplicationTitle;
    // The resource loader's data directory by default.
    std::wstring DataFolder;
    // Read from "framework/TTavoMusic/MainMusic" when not given.
    std::optional<RefCounterPtr<TavoSoundXml>> MainMusic;
    // The window mode asked for on the command line; when not given, the
    // player's stored choice, else "Window/Fullscreen".
    std::optional<bool> FullScreen;
};

class GameContext : public virtual RefCounter,
                    public EventSourceT<GameContextEventSink>,
                    public LocaleEventSink,
                    public PlayerManagerEventSink {
public:
    // Throws what the window, the mode controller and the renderer throw.
    explicit GameContext(const SettingsNode& framework, GameContextServices services = {});
    ~GameContext() override;
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Re-reads what may change without a new window: mode limits, vertical
    // sync, world, frame limiter and "Sound/Disable".
    void ApplySettings(const SettingsNode& framework, bool keepGraphicCache);
    // Pauses or resumes every clock of the renderer.
    void Pause(bool pause);
    // Returns the previous projection; the caller hands the new one to the renderer.
    RefCounterPtr<WorldProjection> SetWorldProjection(WorldProjection* projection);

    void LanguageChanged(Locale& locale, bool temporary) override;
    void ActivePlayerChanged(RefCounterPtr<Player> player, RefCounterPtr<Player> previous) override;

    const RefCounterPtr<WorldProjection>& GetWorldProjection() const { return m_worldProjection; }
    const RefCounterPtr<WindowModeController>& GetWindowModeController() const { return m_windowModeController; }
    Window& GetWindow() const { return *m_windowModeController->GetWindow(); }
    const RefCounterPtr<Renderer>& GetRenderer() const { return m_renderer; }
    GraphicCache& GetGraphicCache() const { return *m_graphicCache; }
    SoundContext& GetSoundContext() const { return *m_soundContext; }
    impl::BitmapFontImplManager& GetFontManager() const { return *m_fontManager; }
    impl::CursorManagerImpl* GetCursorManager() const { return m_cursorManager; }
    void SetCursorManager(impl::CursorManagerImpl* manager) { m_cursorManager = manager; }
    AllowedControlsFilter& GetAllowedControls() { return m_allowedControls; }
    bool IsRunning() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }
    bool GetLimitFrameRate() const { return m_limitFrameRate; }
    void SetLimitFrameRate(bool limit) { m_limitFrameRate = limit; }

    Desktop& GetDesktop() const { return *m_services.DesktopService; }
    Sound& GetSound() const { return *m_services.SoundService; }

private:
    VideoModeLimits ReadModeLimits(const SettingsNode& framework, Monitor* monitor) const;
    RefCounterPtr<WorldProjection> MakeWorldProjection(const SettingsNode& framework) const;
    void ApplySoundSetting(const SettingsNode& framework);
    void UpdateTitle();

    GameContextServices m_services;
    RefCounterPtr<WorldProjection> m_worldProjection;
    RefCounterPtr<WindowModeController> m_windowModeController;
    RefCounterPtr<Renderer> m_renderer;
    std::unique_ptr<GraphicCache> m_graphicCache;
    std::unique_ptr<SoundContext> m_soundContext;
    RefCounterPtr<impl::BitmapFontImplManager> m_fontManager;
    impl::CursorManagerImpl* m_cursorManager = nullptr;
    AllowedControlsFilter m_allowedControls;
    bool m_running = true;
    bool m_limitFrameRate = false;
    bool m_subscribed = false;
};

} // namespace vux
