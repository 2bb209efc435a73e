// The game selection: its choices read from the control that closed it.
#include "game/screens/SelectGameScreen.h"

#include <cwctype>

#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TObject.h"

namespace Tidewell {

namespace {

// "Decade1" to "Decade8": the decade; 0 for any other name.
int DecadeOf(const std::wstring& control) {
    const std::wstring prefix = L"Decade";
    if (control.size() != prefix.size() + 1 || control.compare(0, prefix.size(), prefix) != 0) return 0;
    const wchar_t digit = control.back();
    return (digit >= L'1' && digit <= L'8') ? digit - L'0' : 0;
}

} // namespace

SelectGameScreen::SelectGameScreen(vux::ScreenManager& manager, vux::LoadProgress progress)
    : StandInScreen(LayoutPath, vux::TScreenKindPopup, manager.GetRootScreen()->GetContext(), std::move(progress)),
      m_manager(manager) {}

void SelectGameScreen::Reload(vux::LoadProgress progress) {
    auto* replacement = new SelectGameScreen(m_manager, std::move(progress));
    replacement->m_continueDepressed = m_continueDepressed;
    Replace(replacement);
}

void SelectGameScreen::CloseByControl(vux::TObject* control) {
    if (m_continueDepressed && control && control->GetName() == L"Continue") return;
    StandInScreen::CloseByControl(control);
}

void SelectGameScreen::Char(vux::KeyboardInput& input, wchar_t character) {
    const auto found = GetKeys().find(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(character))));
    if (m_continueDepressed && found != GetKeys().end() && found->second == L"Continue") return;
    StandInScreen::Char(input, character);
}

int SelectGameScreen::GetResultCode() {
    vux::ModalResult result;
    GetResult(result);
    const bool chosen =
        result.IsControl(L"Continue") || result.IsControl(L"NewGame") || DecadeOf(result.ControlName) > 0;
    return chosen && result.Code == vux::ModalClosedByControl ? 1 : 0;
}

int SelectGameScreen::GetChoice() {
    vux::ModalResult result;
    GetResult(result);
    if (result.IsControl(L"Continue")) return SelectGameContinue;
    if (result.Code == vux::ModalClosedByControl && DecadeOf(result.ControlName) > 0) return SelectGameDecade;
    return SelectGameNew;
}

int SelectGameScreen::GetDecade() {
    vux::ModalResult result;
    GetResult(result);
    const int decade = DecadeOf(result.ControlName);
    return decade > 0 ? decade : 1;
}

} // namespace Tidewell
