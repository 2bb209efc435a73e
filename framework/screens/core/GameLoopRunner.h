#pragma once
// vux::impl::GameLoopRunner: runs frames of a root screen while a watched screen is shown.

#include <functional>

#include "core/ScreenRefCounterPtr.h"
#include "display/window/WindowEventSink.h"
#include "screens/core/Screen.h"

namespace vux::impl {

// Not counted: the screen manager owns its runner; a nested one lives on the stack.
class GameLoopRunner : public WindowEventSink {
public:
    // The window message pump; a harness replaces it with a scripted one.
    using MessagePump = std::function<void(bool& waitFlag, bool allowWait)>;

    static constexpr double FrameTime = 1.0 / 60.0;

    explicit GameLoopRunner(Screen* root, MessagePump pump = MessagePump());
    ~GameLoopRunner() override;
    GameLoopRunner(const GameLoopRunner&) = delete;
    GameLoopRunner& operator=(const GameLoopRunner&) = delete;

    // Shows `screen` (the root when null) and runs frames while it is shown
    // and the context runs, for at most `timeLimit` seconds (0: no limit).
    // Inside a running loop it only changes the screen that loop watches.
    void Run(Screen* screen, bool again, double timeLimit);
    // Pre-draw, draw, pump, update, present, then the frame limiter.
    void RunFrame(bool limitFrameRate, bool allowWait);

    bool IsRunning() const { return !m_watched.IsNull(); }
    bool IsWaitingForMessages() const { return m_waitForMessages; }

    void OnCloseRequested(Window& window) override;
    void OnActivityChanged(Window& window) override;

private:
    ScreenRefCounterPtr<Screen> m_root;
    ScreenRefCounterPtr<Screen> m_watched;
    bool m_waitForMessages = false;
    double m_lastFrameTime = 0.0;
    MessagePump m_pump;
};

} // namespace vux::impl
