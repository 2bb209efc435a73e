#pragma once
// vux::ScreenManager: the screen layers under one root, the frame loops, modal screens and their shade.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/context/GameContextEventSink.h"
#include "display/window/WindowEventSink.h"
#include "screens/core/CompositeScreen.h"
#include "screens/core/GameLoopRunner.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/core/StandardScreens.h"
#include "screens/core/TransitionSequence.h"

namespace vux {

class ScreenManager;

namespace impl {

// The root of the frame loops: the screen sequence, popups, overlays and the cursor layer, in that order.
class SuperScreen : public Screen {
public:
    SuperScreen(ScreenManager* manager, GameContext& context);

    // Rebuilds itself and hands its place to the new root.
    void Reload(LoadProgress progress) override;
    void Update() override;
    void PreDraw() override;
    // Every layer, enabled or not: the cursor comes last, on top.
    void Draw() override;

private:
    RefCounterPtr<ScreenManager> m_manager;
};

} // namespace impl

class ScreenManager : public WindowEventSink, public GameContextEventSink, public virtual RefCounter {
public:
    // `pump` replaces the window's message pump in every frame loop (headless harnesses).
    explicit ScreenManager(GameContext& context, impl::GameLoopRunner::MessagePump pump = {});
    ~ScreenManager() override;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // A new screen closes every popup; `wait` runs frames until the screen is hidden.
    void ShowScreen(Screen* screen, bool wait, double timeLimit);
    // Runs frames until the screen sequence and the popups have ended their transitions.
    void WaitTransitions();
    std::int32_t AddPopup(Screen* screen);
    void RemovePopup(std::int32_t key);
    std::int32_t AddOverlay(Screen* screen);
    void RemoveOverlay(std::int32_t key);
    // Runs frames until the screen hides itself; the caller reads its result.
    // The screens deactivated for it are active again afterwards, also when a
    // frame throws.
    void RunModalScreen(Screen* screen, bool shade, double timeLimit);
    // A box cloned from the standard message screen, run modally; its result
    // code, or 0 when there is no standard message screen.
    std::int32_t ShowMessage(const MessageDescription& description, double timeLimit);
    // A notice under the header "Common/Attention" with an OK button.
    void ShowMessageBox(const std::wstring& text);
    // Made on first use.
    StandardScreens& GetStandardScreens();
    // The debug reload of the screens from their layouts.
    void ReloadScreens();
    // Releases the layers, the root and the loop; the manager then serves only its destruction.
    void Shutdown();

    // Repeats every event of the screen sequence, the popups and the overlays.
    EventSourceT<ScreenEventSink>& GetScreenEventSource() { return m_relay; }

    void OnPaint(Window& window) override;
    void FrameRequested(GameContext& context) override;

    GameContext& GetContext() const { return *m_context; }
    impl::TransitionSequence* GetScreenSequence() const { return m_sequence.Get(); }
    CompositeScreen* GetPopupLayer() const { return m_popups.Get(); }
    CompositeScreen* GetOverlayLayer() const { return m_overlays.Get(); }
    Screen* GetCursorLayer() const { return m_cursor.Get(); }
    Screen* GetRootScreen() const { return m_root.Get(); }
    std::size_t GetDeactivationDepth() const { return m_deactivated.size(); }

    // Removes the popups and overlays whose closing transition is over.
    void ClearEmptyPopups();

private:
    friend class impl::SuperScreen;

    static void CloseEntry(Screen* entry);
    void CloseAllPopups();
    void DeactivateScreens();
    void ReactivateScreens();
    void AddModalShade(Screen* modal);
    bool HasOpeningShade();
    bool WaitTransitionsExitCondition();
    void SetRoot(Screen* root) { m_root = root; }

    RefCounterPtr<GameContext> m_context;
    std::unique_ptr<impl::GameLoopRunner> m_loop;
    ScreenRefCounterPtr<impl::TransitionSequence> m_sequence;
    ScreenRefCounterPtr<Screen> m_cursor;
    ScreenRefCounterPtr<Screen> m_root;
    ScreenRefCounterPtr<CompositeScreen> m_popups;
    ScreenRefCounterPtr<CompositeScreen> m_overlays;
    ScreenEventRelay m_relay;
    impl::GameLoopRunner::MessagePump m_pump;
    std::vector<std::vector<ScreenRefCounterPtr<Screen>>> m_deactivated;
    std::unique_ptr<StandardScreens> m_standardScreens;
};

class MessageScreen;
// The standard screen of index 3 when it is a message screen; else the reference is emptied and false.
bool GetStandardMessageScreen(ScreenManager& manager, ScreenRefCounterPtr<MessageScreen>& out);

} // namespace vux
