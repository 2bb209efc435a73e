// vux::Screen: the base of everything the frame loop shows; input relays, clock, shown and active state.
#include "screens/core/Screen.h"

#include <cassert>

#include "core/Exception.h"
#include "display/image/WorldProjection.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "screens/core/ScreenTransition.h"

namespace vux {

// Moves the subscription on the source relay: the old sink stops receiving keys before the new one
// starts. With no source set, only the pointer changes.
void KeyboardFocus::Set(KeyboardInputEventSink* sink) {
    if (Sink && Source) Source->RemoveEventSink(Sink);
    Sink = sink;
    if (Sink && Source) Source->AddEventSink(Sink);
}

// Wires the window's relays into this screen's own relays. Those start suppressed and the clock
// starts paused, so a new screen gets no input and no time until SetActive(true).
Screen::Screen(GameContext& context) : m_context(&context) {
    m_focus.Source = &m_keyboardRelay;
    // The screen sees its keys before the focused sink and any later subscriber.
    m_keyboardRelay.AddEventSink(this);
    m_mouseRelay.AddEventSink(this);
    m_keyboardRelay.SetSuppressed(true);
    m_mouseRelay.SetSuppressed(true);
    Window& window = m_context->GetWindow();
    window.GetKeyboardInput().GetRelay().AddEventSink(&m_keyboardRelay);
    window.GetMouseInput().GetRelay().AddEventSink(&m_mouseRelay);
    m_context->GetRenderer()->CreateClock(m_clock);
    m_clock->Pause();
}

Screen::~Screen() {
    // A T-object kept beyond its screen would later touch this dead screen.
    assert(m_ownedObjects == 0);
    // Unhooks both relays from the window and drops any exclusive capture they still hold, so the
    // window never forwards to a relay that is about to be destroyed.
    Window& window = m_context->GetWindow();
    window.GetKeyboardInput().GetRelay().RemoveEventSink(&m_keyboardRelay);
    window.GetMouseInput().GetRelay().RemoveEventSink(&m_mouseRelay);
    if (window.GetKeyboardInput().GetRelay().GetExclusiveReceiver() == &m_keyboardRelay)
        window.GetKeyboardInput().GetRelay().SetExclusiveReceiver(nullptr);
    if (window.GetMouseInput().GetRelay().GetExclusiveReceiver() == &m_mouseRelay)
        window.GetMouseInput().GetRelay().SetExclusiveReceiver(nullptr);
    // The clock created in the constructor goes back to the renderer.
    m_context->GetRenderer()->RemoveClock(m_clock.Get());
    // The focused sink leaves the keyboard relay before that relay is destroyed with the screen.
    m_focus.Set(nullptr);
}

// Order matters here. On activation the clock and relays start before the hook and the Activated
// event, so listeners see a running screen. On deactivation capture is released first, so the
// window stops routing exclusive input here before the relays go quiet.
void Screen::SetActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    if (active) {
        m_clock->Resume();
        m_keyboardRelay.SetSuppressed(false);
        m_mouseRelay.SetSuppressed(false);
        OnActivated();
        m_events.FireEvent(&ScreenEventSink::Activated, this);
    } else {
        ReleaseInputCapture();
        m_clock->Pause();
        m_keyboardRelay.SetSuppressed(true);
        m_mouseRelay.SetSuppressed(true);
        OnDeactivated();
        m_events.FireEvent(&ScreenEventSink::Deactivated, this);
    }
}

// Listeners hear about every transition. Only a closing one also deactivates the screen and then
// reports Closing, so the screen takes no input while it animates out. A null transition only runs
// the hook and TransitionBegan.
void Screen::BeginTransition(ScreenTransition* transition) {
    OnTransitionBegin(transition);
    m_events.FireEvent(&ScreenEventSink::TransitionBegan, this, RefCounterPtr<ScreenTransition>(transition));
    if (transition && !transition->IsOpening()) {
        SetActive(false);
        OnClosed();
        m_events.FireEvent(&ScreenEventSink::Closing, this);
    }
}

// Mirrors BeginTransition: an opening transition, once ended, activates the screen and reports
// Opened. A closing one changes nothing more here.
void Screen::EndTransition(ScreenTransition* transition) {
    OnTransitionEnd(transition);
    m_events.FireEvent(&ScreenEventSink::TransitionEnded, this, RefCounterPtr<ScreenTransition>(transition));
    if (transition && transition->IsOpening()) {
        SetActive(true);
        OnOpened();
        m_events.FireEvent(&ScreenEventSink::Opened, this);
    }
}

// Each call counts as a new pass and resets the renderer's draw counter. Two screens drawn in one
// frame therefore share m_drawFrame but get different m_drawPass values.
void Screen::Draw() {
    Renderer& renderer = *m_context->GetRenderer();
    ++renderer.PassNumber;
    renderer.DrawCounter = 0;
    m_drawFrame = renderer.FrameNumber;
    m_drawPass = renderer.PassNumber;
}

// Unlike Hide, this is idempotent: a screen already shown gets no OnShow and no Shown event.
void Screen::Show(bool again) {
    if (m_shown) return;
    m_shown = true;
    OnShow(again);
    m_events.FireEvent(&ScreenEventSink::Shown, this, again);
}

void Screen::Hide() {
    m_shown = false;
    OnHide();
    m_events.FireEvent(&ScreenEventSink::Hidden, this);
}

// With no projection, rect is left as the caller passed it; the screen rectangle is computed and
// then dropped.
void Screen::GetRect(RectF& rect) {
    const VideoMode mode = m_context->GetWindow().GetMode();
    RectF screen;
    if (WorldProjection* projection = GetWorldProjection()) projection->GetRects(mode.Width, mode.Height, rect, screen);
}

// Listeners hear Replaced first. The replacement then takes the shown flag and gets one Update
// before it may become active, and only after that do screen references move over through
// m_replacementSource.
void Screen::Replace(Screen* replacement) {
    if (replacement == nullptr) return;
    m_events.FireEvent(&ScreenEventSink::Replaced, this, replacement);
    replacement->m_shown = m_shown;
    replacement->Update();
    if (IsActive()) {
        SetActive(false);
        replacement->SetActive(true);
    }
    // The references release this screen while it fires.
    RefCounterPtr<Screen> self(this);
    m_replacementSource.FireEvent(&impl::ScreenPtrEventSink::Replaced, this, replacement);
}

ScreenTransitionInfo& Screen::GetTransitionInfo(int index) {
    // Only the two slots of m_transitions exist; any other index throws.
    if (index != 0 && index != 1) throw Exception(L"Screen::GetTransitionInfo: index must be 0 or 1.");
    return m_transitions[static_cast<std::size_t>(index)];
}

// Only a capture held by this screen's relays is cleared; a capture held by another screen stays.
void Screen::ReleaseInputCapture() {
    Window& window = m_context->GetWindow();
    if (window.GetKeyboardInput().GetRelay().GetExclusiveReceiver() == &m_keyboardRelay)
        window.GetKeyboardInput().GetRelay().SetExclusiveReceiver(nullptr);
    if (window.GetMouseInput().GetRelay().GetExclusiveReceiver() == &m_mouseRelay)
        window.GetMouseInput().GetRelay().SetExclusiveReceiver(nullptr);
}

} // namespace vux
