#pragma once
// vux::GameEngine: runs one game from the configuration to the orderly shut-down.

#include "core/Log.h"
#include "core/RefCounter.h"
#include "display/window/KeyboardShortcutSink.h"
#include "display/window/WindowEventSink.h"
#include "runtime/crash/UnsafeFunction.h"
#include "runtime/crash/UnsafeRun.h"
#include "runtime/engine/Game.h"
#include "runtime/engine/RuntimePlatform.h"

namespace vux {

class GameContext;
class ScreenManager;

class GameEngine : public WindowEventSink, public KeyboardShortcutSink {
public:
    explicit GameEngine(RuntimePlatform platform = {});
    ~GameEngine() override;
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // Configures, builds the context and the screen manager, runs the game and
    // saves the player's display choices. A framework error is shown and ends
    // the run; Run then returns false (true after an orderly end).
    bool Run(Game& game);

    // One run of TGame under the fault guard: engine first, game second,
    // destroyed in the other order. False when an error ended the run.
    template <class TGame>
    static bool RunGame(RuntimePlatform platform = {});

    void OnCloseRequested(Window& window) override;
    void OnMaximizeRequested(Window& window) override;
    void OnActivityChanged(Window& window) override;
    void KeyDown(KeyboardInput& input, int code) override;
    // Enter with Alt held is the window-mode switch's alone: no screen or popup takes it for Enter.
    bool TakesKey(const KeyboardInput& input, int code) const override;

    // Reloads configuration, context settings and every screen (F5 with -debug).
    void DebugReload(bool keepTextures);
    // Full screen when windowed, windowed otherwise (Alt+Enter, the maximise button).
    void ToggleFullScreen();

    Game* GetGame() const { return m_game; }
    GameContext* GetContext() const { return m_context.Get(); }
    ScreenManager* GetScreenManager() const { return m_screenManager.Get(); }
    const RuntimePlatform& GetPlatform() const { return m_platform; }

private:
    friend class RuntimeEnvironment;

    void ReleaseContext();

    RuntimePlatform m_platform;
    Game* m_game = nullptr;
    RefCounterPtr<GameContext> m_context;
    RefCounterPtr<ScreenManager> m_screenManager;
    bool m_pausedInactive = false;
};

template <class TGame>
bool GameEngine::RunGame(RuntimePlatform platform) {
    class UnsafeRunGame : public UnsafeFunction {
    public:
        explicit UnsafeRunGame(RuntimePlatform platform) : m_platform(std::move(platform)) {}
        void Call() override {
            {
                GameEngine engine(m_platform);
                {
                    TGame game;
                    m_inOrder = engine.Run(game);
                    Log(LogInfo) << L"Game loop finished.";
                }
            }
            Log(LogInfo) << L"Game objects destroyed.";
        }

        bool InOrder() const { return m_inOrder; }

    private:
        RuntimePlatform m_platform;
        bool m_inOrder = false;
    };
    UnsafeRunGame run(std::move(platform));
    UnsafeRun(run);
    return run.InOrder();
}

} // namespace vux
