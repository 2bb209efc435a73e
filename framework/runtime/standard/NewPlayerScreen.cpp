// NewPlayerScreen: finding its controls, the buttons' looks, accepting a name, cancelling, keys and debug reload.
#include "runtime/standard/NewPlayerScreen.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/Player.h"
#include "core/PlayerManager.h"
#include "display/window/KeyboardInput.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {

namespace {

// Looks the named control up among the objects and inside their panels, and raises the not-found
// error for type T when it is missing, so the constructor fails instead of keeping a null pointer.
template <class T>
void FindRequired(const TObjectList& objects, const std::wstring& name, RefCounterPtr<T>& out) {
    if (!FindTObjectRecursive(objects, name, out)) RaiseTObjectNotFound<T>(name);
}

} // namespace

NewPlayerScreen::NewPlayerScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindPopup), manager.GetContext(), progress),
      m_manager(&manager),
      m_layoutPath(layoutPath) {
    const TObjectList& objects = GetTObjectList();
    FindRequired(objects, L"Edit", m_edit);
    FindRequired(objects, L"OK", m_ok);
    // Cancel may be absent. UpdateButtons then skips it, and Cancel() still decides by
    // m_cancelAllowed alone for Escape and outside clicks.
    FindTObjectRecursive(objects, L"Cancel", m_cancel);
}

NewPlayerScreen::~NewPlayerScreen() = default;

std::wstring NewPlayerScreen::GetTypedName() const { return TrimWideString(m_edit->GetText(), L" "); }

void NewPlayerScreen::UpdateButtons() {
    // The pressed look also serves as OK's disabled state, and Accept reads it back. A name of
    // only spaces trims to empty and so cannot be accepted.
    m_ok->SetPressedLook(GetTypedName().empty());
    if (m_cancel) m_cancel->SetPressedLook(!m_cancelAllowed);
}

void NewPlayerScreen::Accept() {
    if (m_ok->GetCore().Depressed) return;
    PlayerManager& players = PlayerManager::Instance();
    RefCounterPtr<Player> player;
    try {
        const std::wstring name = GetTypedName();
        // A name already in use picks the existing player instead of making a second one. Either
        // way, that player is then made active.
        if (!players.FindPlayerByName(name, player)) players.CreatePlayer(name, player);
        players.SetActivePlayer(player);
    } catch (const Exception& error) {
        Log(LogWarning) << L"New player not made active: " << error.GetMessage();
        m_manager->ShowMessageBox(error.GetMessage());
        // Accepting says a player is active; a refused name gets another try
        // (or Cancel, where the opener allows it).
        if (!player || players.GetActivePlayer() != player) return;
    }
    TModalScreen::Accept();
}

void NewPlayerScreen::Cancel() {
    if (m_cancelAllowed) TModalScreen::Cancel();
}

void NewPlayerScreen::KeyDown(KeyboardInput& input, int code) {
    // The base screen sees every key first; only Escape and Enter are acted on here.
    TScreen::KeyDown(input, code);
    // Either Enter key arrives once more as KeyCodeEnter: only that one accepts.
    if (code == KeyCodeEscape)
        Cancel();
    else if (code == KeyCodeEnter)
        Accept();
}

void NewPlayerScreen::Click(TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"OK")
        Accept();
    else if (name == L"Cancel")
        Cancel();
}

void NewPlayerScreen::TextChanged(TEdit*) { UpdateButtons(); }

// A click beside the popup counts as Cancel, so it does nothing while cancelling is not allowed.
void NewPlayerScreen::OnOutsideClick(const MouseButtonEvent&) { Cancel(); }

void NewPlayerScreen::OnShow(bool again) {
    TModalScreen::OnShow(again);
    // Each showing starts with an empty name and the keyboard on the edit. The buttons are redone
    // for that empty name, which leaves OK depressed.
    m_edit->SetText(std::wstring());
    GetKeyboardFocus().Set(&m_edit->GetKeyboardRelay());
    UpdateButtons();
}

void NewPlayerScreen::Reload(LoadProgress progress) {
    // The replacement is built from the layout again and takes this popup's cancel switch, text
    // and focus before it takes this popup's place. UpdateButtons aligns its OK and Cancel with
    // the copied values.
    RefCounterPtr<NewPlayerScreen> replacement(new NewPlayerScreen(*m_manager, m_layoutPath, progress));
    replacement->m_cancelAllowed = m_cancelAllowed;
    replacement->m_edit->SetText(m_edit->GetText());
    if (m_edit->HasFocus()) replacement->GetKeyboardFocus().Set(&replacement->m_edit->GetKeyboardRelay());
    replacement->UpdateButtons();
    Replace(replacement.Get());
}

} // namespace vux
