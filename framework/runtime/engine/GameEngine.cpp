// One game run: configuration, context, screen manager, the game, and the orderly shut-down.
#include "runtime/engine/GameEngine.h"

#include <memory>

#include "core/Debug.h"
#include "core/Exception.h"
#include "core/Locale.h"
#include "core/PersistLocaleImpl.h"
#include "core/PlayerDataFile.h"
#include "core/ResourceLoader.h"
#include "display/context/GameContext.h"
#include "display/context/PlayerDisplaySettings.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "runtime/engine/RuntimeEnvironment.h"
#include "screens/core/ScreenManager.h"

namespace vux {

namespace {

// Pauses the context for one scope; pauses nest.
class ContextPause {
public:
    // A null context makes the pause a no-op, which lets callers pass m_context.Get() unchecked.
    explicit ContextPause(GameContext* context) : m_context(context) {
        if (m_context) m_context->Pause(true);
    }
    ~ContextPause() {
        if (m_context) m_context->Pause(false);
    }
    ContextPause(const ContextPause&) = delete;
    ContextPause& operator=(const ContextPause&) = delete;

private:
    GameContext* m_context;
};

} // namespace

GameEngine::GameEngine(RuntimePlatform platform) : m_platform(std::move(platform)) {}

// Releasing here also removes the engine's sinks and the screen manager when Run never got to
// ReleaseContext.
GameEngine::~GameEngine() { ReleaseContext(); }

// Run releases the context before it returns on both the orderly and the error path; the locale
// persistence object outlives both. Only vux::Exception is caught here, so any other exception
// escapes with the context still held until the destructor.
bool GameEngine::Run(Game& game) {
    m_game = &game;
    std::unique_ptr<impl::PersistLocaleImpl> persistence;
    try {
        RuntimeEnvironment::LoadConfiguration(*this);
        RuntimeEnvironment::LogSystemInformation();
        persistence = std::make_unique<impl::PersistLocaleImpl>(L"framework/Screens/Language");
        Locale::Instance().Restore(*persistence);
        RuntimeEnvironment::CreateWindowAndRenderer(*this, false);
        // The context is marked running before the game starts, so OnCloseRequested's
        // SetRunning(false) is what stops it.
        m_context->SetRunning(true);
        m_screenManager = RefCounterPtr<ScreenManager>(new ScreenManager(*m_context, m_platform.Pump));
        if (m_platform.ScreenManagerChanged) m_platform.ScreenManagerChanged(m_screenManager.Get());
        game.Run(*m_screenManager);
        // On the orderly end, the platform is told the manager is gone before Shutdown. Reset then
        // leaves m_screenManager null, so ReleaseContext will not shut it down a second time.
        m_context->GetWindow().Hide();
        if (m_platform.ScreenManagerChanged) m_platform.ScreenManagerChanged(nullptr);
        m_screenManager->Shutdown();
        m_screenManager.Reset();
        try {
            // Saving runs after the screen manager is gone but while the context still exists,
            // because the settings are read from it.
            std::unique_ptr<PlayerDataFile> data = GetActivePlayerFrameworkData();
            SavePlayerDisplaySettings(*data, *m_context);
        } catch (const Exception& e) {
            // A folder that cannot be written (full, read-only) costs the window's
            // and the volumes' choices, not an orderly end; the game has told the player.
            Log(LogWarning) << L"Display settings cannot be saved. Error: " << e.GetMessage();
        }
        ReleaseContext();
        m_game = nullptr;
    } catch (const Exception& e) {
        ReleaseContext();
        m_game = nullptr;
        e.Show();
        persistence.reset();
        return false;
    }
    persistence.reset();
    return true;
}

// Safe to call repeatedly: each part is guarded by a null check. The engine is taken off the
// window's and the shortcuts' sinks before the context goes, and m_pausedInactive is cleared so a
// later context starts unpaused.
void GameEngine::ReleaseContext() {
    if (!m_context.IsNull()) {
        Window& window = m_context->GetWindow();
        window.RemoveEventSink(this);
        window.GetKeyboardInput().GetShortcuts().RemoveEventSink(this);
    }
    if (!m_screenManager.IsNull()) {
        if (m_platform.ScreenManagerChanged) m_platform.ScreenManagerChanged(nullptr);
        m_screenManager->Shutdown();
        m_screenManager.Reset();
    }
    m_context.Reset();
    m_pausedInactive = false;
}

void GameEngine::OnCloseRequested(Window& window) {
    (void)window;
    Log(LogInfo) << L"Game loop will be stopped.";
    if (!m_context.IsNull()) m_context->SetRunning(false);
}

void GameEngine::OnMaximizeRequested(Window& window) {
    (void)window;
    ToggleFullScreen();
}

// For example, two "inactive" events in a row pause once, and the next "active" event unpauses.
void GameEngine::OnActivityChanged(Window& window) {
    // One pause for the inactive window, however often the system repeats the news.
    const bool inactive = !window.IsActive();
    if (m_context.IsNull() || inactive == m_pausedInactive) return;
    m_pausedInactive = inactive;
    m_context->Pause(inactive);
}

void GameEngine::KeyDown(KeyboardInput& input, int code) {
    // F5 reloads only in debug mode; holding Ctrl keeps the textures.
    if (code == KeyCodeF5 && IsDebugMode()) {
        DebugReload(input.IsPressed(KeyCodeCtrl));
    } else if (code == KeyCodeEnter && input.IsPressed(KeyCodeAlt)) {
        ToggleFullScreen();
    }
}

// Claims both the main and the keypad Enter while Alt is held, so KeyDown's Alt+Enter toggle
// receives it.
bool GameEngine::TakesKey(const KeyboardInput& input, int code) const {
    return (code == KeyCodeEnterMain || code == KeyCodeEnterKeypad) && input.IsPressed(KeyCodeAlt);
}

// The context stays paused through the whole reload. On an error the reload stops where it failed,
// the error is shown, and the pause is lifted when `pause` goes out of scope.
void GameEngine::DebugReload(bool keepTextures) {
    ContextPause pause(m_context.Get());
    try {
        ResourceLoader::Instance().ClearCache();
        RuntimeEnvironment::LoadConfiguration(*this);
        RuntimeEnvironment::CreateWindowAndRenderer(*this, keepTextures);
        if (!m_screenManager.IsNull()) m_screenManager->ReloadScreens();
    } catch (const Exception& e) {
        e.Show();
    }
}

void GameEngine::ToggleFullScreen() {
    // The target mode is the opposite of the window's current state; a failed switch is shown, not
    // passed on.
    if (m_context.IsNull()) return;
    ContextPause pause(m_context.Get());
    try {
        m_context->GetWindowModeController()->ApplyMode(!m_context->GetWindow().IsFullScreen());
    } catch (const Exception& e) {
        e.Show();
    }
}

} // namespace vux
