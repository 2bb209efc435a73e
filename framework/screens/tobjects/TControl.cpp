// vux::TControl: a T-object that takes input through its screen's relays while it is interactive.
#include "screens/tobjects/TControl.h"

#include "screens/core/Screen.h"
#include "screens/tobjects/TParentObjectLink.h"

namespace vux {

TControl::TControl(Screen* owner, SettingsNode* layoutNode) : TObject(owner, layoutNode) {
    m_keyboardRelay.AddEventSink(this);
    m_mouseRelay.AddEventSink(this);
    m_mouseRelay.SetFilter(this);
    if (owner) owner->GetMouseRelay().AddEventSink(&m_mouseRelay);
}

// Undoes the constructor's subscriptions and clears the screen's keyboard focus if it still names
// this control, so neither the relays nor the focus keep calling the destroyed object.
TControl::~TControl() {
    m_keyboardRelay.RemoveEventSink(this);
    m_mouseRelay.RemoveEventSink(this);
    m_mouseRelay.SetFilter(nullptr);
    if (Screen* owner = GetOwner()) {
        owner->GetMouseRelay().RemoveEventSink(&m_mouseRelay);
        KeyboardFocus& focus = owner->GetKeyboardFocus();
        if (focus.Sink == this) focus.Set(nullptr);
    }
}

// The flags are checked first and the allowed-controls filter last; with no owning screen, the two
// flags alone decide.
bool TControl::IsInteractive() {
    TParentObjectLink* parent = GetParentLink();
    if (!m_interactive || (parent && !parent->IsContainerInteractive())) return false;
    if (!GetOwnEnabled() || (parent && !parent->IsContainerEnabled())) return false;
    Screen* owner = GetOwner();
    return owner == nullptr || owner->GetContext().GetAllowedControls().Allows(GetName(), IsPanel());
}

} // namespace vux
