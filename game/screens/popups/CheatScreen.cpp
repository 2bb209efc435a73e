// Tidewell::CheatScreen: the cheat popup.
#include "game/screens/popups/CheatScreen.h"

#include "display/window/KeyboardInput.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

// Loads the cheat layout as a popup and requires its "Edit" field.
CheatScreen::CheatScreen(vux::GameContext& context, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), context, progress) {
    m_edit = vux::RequireTObject<vux::TEdit>(GetTObjectList(), L"Edit");
}

void CheatScreen::Reload(vux::LoadProgress progress) {
    // Builds a fresh screen from the layout and puts it in this one's place.
    vux::RefCounterPtr<CheatScreen> replacement(new CheatScreen(GetContext(), progress));
    Replace(replacement.Get());
}

// Clears the field and takes the keyboard on every showing, whether or not it is a repeat.
void CheatScreen::OnShow(bool /*again*/) {
    m_edit->SetText(std::wstring());
    GetKeyboardFocus().Set(m_edit.Get());
}

// Escape and Enter are handled here, so they never reach the field; every other key goes to the
// base screen.
void CheatScreen::KeyDown(vux::KeyboardInput& input, int code) {
    if (code == vux::KeyCodeEscape) {
        Cancel();
    } else if (code == vux::KeyCodeEnter) {
        Accept();
    } else {
        vux::TModalScreen::KeyDown(input, code);
    }
}

// Only a button named "OK" accepts; every other button cancels.
void CheatScreen::Click(vux::TButton* button) {
    if (button->GetName() == L"OK")
        Accept();
    else
        Cancel();
}

// The field's current text, read when called rather than stored.
std::wstring CheatScreen::GetText() const { return m_edit->GetText(); }

} // namespace Tidewell
