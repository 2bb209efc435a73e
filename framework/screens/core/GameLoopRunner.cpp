// vux::impl::GameLoopRunner: runs frames of a root screen while a watched screen is shown.
#include "screens/core/GameLoopRunner.h"

#include "core/System.h"
#include "display/window/WindowMessagePump.h"

namespace vux::impl {

GameLoopRunner::GameLoopRunner(Screen* root, MessagePump pump) : m_root(root), m_pump(std::move(pump)) {
    if (!m_pump) m_pump = [](bool& waitFlag, bool allowWait) { PumpWindowMessages(waitFlag, allowWait); };
    m_root->GetContext().GetWindow().AddEventSink(this);
}

GameLoopRunner::~GameLoopRunner() {
    m_root->GetContext().GetWindow().RemoveEventSink(this);
    m_watched.Reset();
}

void GameLoopRunner::Run(Screen* screen, bool again, double timeLimit) {
    const bool wasRunning = IsRunning();
    m_watched = screen ? screen : m_root.Get();
    // The loop further up the stack now watches the new screen.
    if (wasRunning) return;

    GameContext& context = m_root->GetContext();
    m_watched->Show(again);
    System& system = System::Instance();
    const double start = system.GetTime();
    m_waitForMessages = false;
    m_root->Update();
    while (m_watched->IsShown() && context.IsRunning()) {
        RunFrame(context.GetLimitFrameRate(), true);
        if (timeLimit != 0.0 && System::Between(start, system.GetTime()) > timeLimit) break;
    }
    m_watched.Reset();
}

void GameLoopRunner::RunFrame(bool limitFrameRate, bool allowWait) {
    // Held for the frame: a screen change inside it may drop the runner's own reference.
    ScreenRefCounterPtr<Screen> root = m_root;
    Renderer& renderer = *root->GetContext().GetRenderer();
    root->PreDraw();
    renderer.BeginFrame();
    root->Draw();
    renderer.EndDrawing();
    m_pump(m_waitForMessages, allowWait);
    root->Update();
    renderer.Present();

    System& system = System::Instance();
    double now = system.GetTime();
    if (limitFrameRate) {
        const double elapsed = now - m_lastFrameTime;
        if (elapsed < FrameTime) {
            system.Sleep(FrameTime - elapsed);
            now = system.GetTime();
        }
    }
    m_lastFrameTime = now;
}

void GameLoopRunner::OnCloseRequested(Window& /*window*/) { m_waitForMessages = false; }

void GameLoopRunner::OnActivityChanged(Window& window) { m_waitForMessages = !window.IsActive(); }

} // namespace vux::impl
