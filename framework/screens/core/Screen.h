#pragma once
// vux::Screen: the base of everything the frame loop shows; input relays, clock, shown and active state.

#include <array>
#include <cstdint>

#include "core/EventSource.h"
#include "core/LoadProgress.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/context/GameContext.h"
#include "display/render/RendererClock.h"
#include "display/window/KeyboardInputEventRelay.h"
#include "display/window/MouseInputEventRelay.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/core/ScreenTransitionInfo.h"

namespace vux {

class ScreenTransition;

// The one extra keyboard sink (a text entry) fed by a screen's keyboard relay.
struct KeyboardFocus {
    EventSourceT<KeyboardInputEventSink>* Source = nullptr;
    KeyboardInputEventSink* Sink = nullptr;

    // Unsubscribes the focused sink and subscribes the new one (null clears).
    void Set(KeyboardInputEventSink* sink);
};

class Screen : public KeyboardInputEventSink, public MouseInputEventSink, public virtual RefCounter {
public:
    explicit Screen(GameContext& context);
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Idempotent: the clock runs and the relays pass input only while active.
    virtual void SetActive(bool active);
    virtual bool IsActive() { return m_active; }
    virtual void BeginTransition(ScreenTransition* transition);
    virtual void EndTransition(ScreenTransition* transition);
    virtual std::int32_t GetTexturePriority() { return 0; }
    virtual WorldProjection* GetWorldProjection() { return m_context->GetWorldProjection().Get(); }
    virtual void Reload(LoadProgress progress) = 0;
    virtual void Update() = 0;
    virtual void PreDraw() {}
    // Stamps the screen with the renderer's frame and a new pass number.
    virtual void Draw();
    virtual void Show(bool again);
    // Not idempotent: a hidden screen still runs the hook and fires Hidden.
    virtual void Hide();
    virtual bool IsShown() { return m_shown; }
    virtual EventSourceT<ScreenEventSink>& GetEventSource() { return m_events; }
    // The world rectangle of the screen's projection on the window's mode.
    virtual void GetRect(RectF& rect);
    // Hands shown and active state and every screen reference to `replacement`.
    virtual void Replace(Screen* replacement);

    GameContext& GetContext() const { return *m_context; }
    RendererClock& GetClock() const { return *m_clock; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    std::int32_t GetDrawFrame() const { return m_drawFrame; }
    std::int32_t GetDrawPass() const { return m_drawPass; }
    // T-objects still naming this screen as their owner.
    int GetOwnedObjectCount() const { return m_ownedObjects; }

    ScreenTransitionInfo& GetTransitionInfo(int index);
    // Clears the window's single receivers that are this screen's relays.
    void ReleaseInputCapture();

    KeyboardInputEventRelay& GetKeyboardRelay() { return m_keyboardRelay; }
    MouseInputEventRelay& GetMouseRelay() { return m_mouseRelay; }
    KeyboardFocus& GetKeyboardFocus() { return m_focus; }
    EventSourceT<impl::ScreenPtrEventSink>& GetScreenPtrEventSource() { return m_replacementSource; }

protected:
    virtual void OnShow(bool again) { (void)again; }
    virtual void OnHide() {}
    virtual void OnOpened() {}
    virtual void OnClosed() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnTransitionBegin(ScreenTransition* transition) { (void)transition; }
    virtual void OnTransitionEnd(ScreenTransition* transition) { (void)transition; }

private:
    friend class TObject;

    RefCounterPtr<GameContext> m_context;
    EventSourceT<impl::ScreenPtrEventSink> m_replacementSource;
    bool m_enabled = true;
    std::int32_t m_drawFrame = -1;
    std::int32_t m_drawPass = 0;
    bool m_active = false;
    RefCounterPtr<RendererClock> m_clock;
    bool m_shown = false;
    EventSourceT<ScreenEventSink> m_events;
    KeyboardInputEventRelay m_keyboardRelay;
    MouseInputEventRelay m_mouseRelay;
    KeyboardFocus m_focus;
    std::array<ScreenTransitionInfo, 2> m_transitions;
    int m_ownedObjects = 0;
};

} // namespace vux
