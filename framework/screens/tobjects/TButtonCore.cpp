// The button state machine: mouse events, flags, hit test against the mask, cursor choice.
#include "screens/tobjects/TButtonCore.h"

#include <cmath>

#include "core/SettingsNode.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/render/RendererClock.h"
#include "display/window/MouseInput.h"
#include "display/window/MouseInputEventRelay.h"
#include "display/window/Window.h"
#include "screens/core/CursorSelection.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TParentObjectLink.h"

namespace vux::impl {

// Subscribes to the owner screen always and to the mouse relay only when one is given. The
// destructor undoes both in the same way.
TButtonCore::TButtonCore(Screen* owner, TObject* button, MouseInputEventRelay* mouseSource,
                         const RefCounterPtr<TButtonTheme>& theme, const RefCounterPtr<TControlMask>& mask)
    : m_owner(owner),
      m_button(button),
      m_mouseSource(mouseSource),
      m_animation(new TButtonAnimation(owner->GetContext().GetRenderer().Get(), theme)),
      m_mask(mask) {
    m_owner->GetEventSource().AddEventSink(this);
    if (m_mouseSource) m_mouseSource->AddEventSink(this);
}

// Looks up each child independently. A found child replaces any sound loaded earlier, and a
// missing one leaves the current sound as it is.
void TButtonCore::LoadSounds(const SettingsNode& layoutNode) {
    RefCounterPtr<SettingsNode> sound;
    if (layoutNode.GetChild(L"SoundMouseover", true, sound))
        MouseOverSound = RefCounterPtr<TTavoSound>(new TTavoSound(m_owner, sound.Get()));
    if (layoutNode.GetChild(L"SoundPressed", true, sound))
        PressedSound = RefCounterPtr<TTavoSound>(new TTavoSound(m_owner, sound.Get()));
}

void TButtonCore::DrawSounds() {
    if (MouseOverSound) MouseOverSound->Draw();
    if (PressedSound) PressedSound->Draw();
}

TButtonCore::~TButtonCore() {
    m_owner->GetEventSource().RemoveEventSink(this);
    if (m_mouseSource) m_mouseSource->RemoveEventSink(this);
}

// An empty stamp never counts as under the mouse, even when this button's own stamp is still
// empty. For example, a grayed button under the mouse stays Grayed, and a depressed button under
// the mouse with the left button up is MouseOver.
int TButtonCore::ComputeState(const DrawStamp& mouseOverStamp) {
    if (Vanishing) return TButtonStateVanishing;
    if (Grayed) return TButtonStateGrayed;
    if (mouseOverStamp != DrawStamp{} && mouseOverStamp == GetDrawStamp())
        return m_owner->GetContext().GetWindow().GetMouseInput().Buttons[MouseButtonLeft] ? TButtonStatePressed
                                                                                          : TButtonStateMouseOver;
    if (Depressed) return TButtonStatePressed;
    if (Highlighted) return TButtonStateHighlighted;
    return TButtonStateNormal;
}

// The animation changes first, so StateChanged listeners reading GetState see the new state. Any
// state other than MouseOver stops the mouse-over sound. It starts only if it is not already
// playing and its owner screen is active.
void TButtonCore::SetState(int state) {
    if (state == m_animation->GetState()) return;
    m_animation->SetState(state);
    FireEvent(&TButtonCoreEventSink::StateChanged, this, state);
    if (!MouseOverSound) return;
    if (state != TButtonStateMouseOver)
        MouseOverSound->Stop();
    else if (!MouseOverSound->IsPlaying() && MouseOverSound->GetOwner()->IsActive())
        MouseOverSound->Start();
}

void TButtonCore::UpdateState() {
    MouseInput& mouse = m_owner->GetContext().GetWindow().GetMouseInput();
    SetState(ComputeState(mouse.QueryMouseOver(mouse.Position)));
}

// Follows the same priority as ComputeState but without the mouse branch and without Highlighted.
void TButtonCore::RestState() {
    if (Vanishing)
        SetState(TButtonStateVanishing);
    else if (Grayed)
        SetState(TButtonStateGrayed);
    else if (Depressed)
        SetState(TButtonStatePressed);
    else
        SetState(TButtonStateNormal);
}

// Returns false when the owner has no world projection. The mask's size is placed through the
// resolved placement, and the offset is truncated toward zero. For example, world (105.7, 40.2)
// with top-left (100, 30) tests mask pixel (5, 10).
bool TButtonCore::HitTest(int x, int y) {
    WorldProjection* projection = m_owner->GetWorldProjection();
    if (projection == nullptr) return false;
    const ProjectionMapping mapping = WorldProjection::GetMapping(m_owner->GetContext().GetWindow(), *projection);
    const Vec2F world = WorldProjection::ScreenToWorld(x, y, mapping);
    const float width = static_cast<float>(m_mask->GetWidth());
    const float height = static_cast<float>(m_mask->GetHeight());
    const Vec2F topLeft = GetPlacement().GetTopLeft(width, height, true);
    return m_mask->HitTest(static_cast<int>(std::trunc(world.x - topLeft.x)),
                           static_cast<int>(std::trunc(world.y - topLeft.y)));
}

// While the state is MouseOver, the active cursor is selected again on every update.
void TButtonCore::Update() {
    m_animation->Update(m_owner->GetClock().Delta);
    if (m_animation->GetState() == TButtonStateMouseOver) SelectCursor(m_owner->GetContext(), CursorKindActive);
}

// The pressed sound reacts only when the press landed on this button, that is, when the event's
// stamp is its own draw stamp. It starts if the new state is Pressed and stops otherwise, for
// example when the button is grayed.
void TButtonCore::ButtonDown(MouseInput&, const MouseButtonEvent& event) {
    SetState(ComputeState(event.Info.Stamp));
    if (!PressedSound || event.Info.Stamp != GetDrawStamp()) return;
    if (m_animation->GetState() == TButtonStatePressed)
        PressedSound->Start();
    else
        PressedSound->Stop();
}

// A click fires only when the release is over this button and the button is not vanishing. The
// button, its container (when its parent link is a TObject) and this core are held for the
// duration of the event. The state is recomputed afterwards, so these references keep all three
// alive.
void TButtonCore::ButtonUp(MouseInput&, const MouseButtonEvent& event) {
    if (Vanishing) return;
    if (event.Info.Stamp != GetDrawStamp()) return;
    // Listeners may drop the button (or its container) while the click goes out.
    RefCounterPtr<TObject> button(m_button);
    RefCounterPtr<TObject> container;
    if (m_button && m_button->GetParentLink()) container = dynamic_cast<TObject*>(m_button->GetParentLink());
    RefCounterPtr<TButtonCore> self(this);
    FireEvent(&TButtonCoreEventSink::Click, this, event.Button);
    SetState(ComputeState(event.Info.Stamp));
}

void TButtonCore::Move(MouseInput&, const MouseOverInfo& info) { SetState(ComputeState(info.Stamp)); }

// Leaving the button, hiding the screen or deactivating it all drop to the mouse-free state.
void TButtonCore::Leave(MouseInput&) { RestState(); }

void TButtonCore::Hidden(Screen*) { RestState(); }

void TButtonCore::Deactivated(Screen*) { RestState(); }

// Claims the point with this button's draw stamp, and with an empty name when there is no button
// object. That stamp comes back in the mouse events and is compared in ComputeState.
void TButtonCore::MouseOverQuery(MouseInput&, MouseOverInfo& info) {
    if (HitTest(info.X, info.Y)) info.Claim(GetDrawStamp(), m_button ? m_button->GetName() : std::wstring());
}

} // namespace vux::impl
