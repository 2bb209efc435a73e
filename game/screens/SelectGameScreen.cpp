// Tidewell::SelectGameScreen: the choice between a new game, the saved one and a saved decade.
#include "game/screens/SelectGameScreen.h"

#include <algorithm>

#include "display/window/KeyboardInput.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TMessage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

// The load progress is split in two: the first half covers this popup's layout and the second half
// covers the decade popup. The decade popup gets the same saved-state queries, so both screens
// answer from one source.
SelectGameScreen::SelectGameScreen(vux::ScreenManager& manager, vux::LoadProgress progress, SavedGameQuery saved)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), manager.GetContext(),
                        progress.SubRange(0.0f, 0.5f, "TScreen")),
      m_manager(&manager),
      m_saved(std::move(saved)) {
    m_decadeButton = vux::RequireTObject<vux::TButton>(GetTObjectList(), L"Decade");
    m_continueButton = vux::RequireTObject<vux::TButton>(GetTObjectList(), L"Continue");
    // The "Recursive" lookups also search inside panels; the two button lookups do not.
    m_restartConfirmation = vux::RequireTObjectRecursive<vux::TMessage>(GetTObjectList(), L"ConfirmRestartGame");
    m_decadeConfirmation = vux::RequireTObjectRecursive<vux::TMessage>(GetTObjectList(), L"ConfirmLoadDecade");
    // The Decade button's look is set once here so it is right before the first show; OnShow
    // refreshes it on each later show.
    UpdateDecadeButton();
    m_decadePopup = new LoadDecadeScreen(manager, progress.SubRange(0.5f, 1.0f, "DecadeScreen"), m_saved);
}

void SelectGameScreen::Reload(vux::LoadProgress progress) {
    // The replacement is built from the same manager and queries. Continue's pressed look, the
    // last choice and the last decade are copied over, so a reload loses none of them.
    vux::RefCounterPtr<SelectGameScreen> replacement(new SelectGameScreen(*m_manager, progress, m_saved));
    replacement->SetContinueDepressed(IsContinueDepressed());
    replacement->m_choice = m_choice;
    replacement->m_decade = m_decade;
    Replace(replacement.Get());
}

void SelectGameScreen::OnShow(bool again) {
    vux::TModalScreen::OnShow(again);
    // With no saved game there is nothing to choose from, so the popup accepts at once with New.
    if (!m_saved.HasSavedGame()) {
        Choose(SelectGameNew);
        return;
    }
    UpdateDecadeButton();
}

void SelectGameScreen::UpdateDecadeButton() {
    std::vector<int> decades;
    m_saved.ListDecadeStates(decades);
    // The look depends only on whether any decade state exists, not on which decades they are.
    m_decadeButton->SetPressedLook(decades.empty());
}

void SelectGameScreen::SetContinueDepressed(bool depressed) { m_continueButton->SetPressedLook(depressed); }

bool SelectGameScreen::IsContinueDepressed() const { return m_continueButton->GetCore().Depressed; }

void SelectGameScreen::KeyDown(vux::KeyboardInput& /*input*/, int code) {
    if (code == vux::KeyCodeEscape) Cancel();
}

bool SelectGameScreen::Confirmed(const vux::TMessage& question) {
    // Only Yes: No, Cancel and Escape keep the popup open.
    return m_manager->ShowMessage(question.GetDescription(), 0.0) == vux::MessageResultYes;
}

// m_choice is stored before Accept, so that GetChoice can report it after an accepted close.
void SelectGameScreen::Choose(int choice) {
    m_choice = choice;
    Accept();
}

void SelectGameScreen::Click(vux::TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"New") {
        if (Confirmed(*m_restartConfirmation)) Choose(SelectGameNew);
    } else if (name == L"Continue") {
        Choose(SelectGameContinue);
    } else if (name == L"Decade") {
        if (!Confirmed(*m_decadeConfirmation)) return;
        // The decade popup runs modally on top of this one. If it is not accepted, this popup
        // stays open and m_decade is left unchanged.
        m_manager->RunModalScreen(m_decadePopup.Get(), true, 0.0);
        vux::ModalResult result;
        m_decadePopup->GetResult(result);
        if (result.Code != vux::ModalAccepted) return;
        m_decade = m_decadePopup->GetChosenDecade();
        Choose(SelectGameDecade);
    } else {
        // Buttons not named New, Continue or Decade close the popup as cancelled.
        Cancel();
    }
}

// Only a close by a control counts, and only when that control names a decade greater than 0 that
// ListDecadeStates also reports. For example, a control naming decade 3 returns 3 when the saved
// decades are {1, 3} and 0 when they are {1, 2}.
int SelectGameScreen::SavedDecadeOfClose(const vux::ModalResult& result) const {
    if (result.Code != vux::ModalClosedByControl) return 0;
    const int decade = DecadeOfControlName(result.ControlName);
    if (decade <= 0) return 0;
    // A decade not reached yet names no choice: nothing of it is saved to start from.
    std::vector<int> saved;
    m_saved.ListDecadeStates(saved);
    return std::find(saved.begin(), saved.end(), decade) != saved.end() ? decade : 0;
}

int SelectGameScreen::GetResultCode() {
    vux::ModalResult result;
    GetResult(result);
    // Choose closes through Accept, so every choice made inside the popup, after its question,
    // gives 1 here.
    if (result.Code == vux::ModalAccepted) return 1;
    const bool choiceControl =
        result.IsControl(L"New") || result.IsControl(L"Continue") || SavedDecadeOfClose(result) > 0;
    return choiceControl ? 1 : 0;
}

// The name of a closing control takes precedence over the stored choice; otherwise m_choice is
// returned, which starts as Continue.
int SelectGameScreen::GetChoice() {
    vux::ModalResult result;
    GetResult(result);
    if (result.IsControl(L"New")) return SelectGameNew;
    if (result.IsControl(L"Continue")) return SelectGameContinue;
    if (SavedDecadeOfClose(result) > 0) return SelectGameDecade;
    return m_choice;
}

int SelectGameScreen::GetDecade() {
    vux::ModalResult result;
    GetResult(result);
    // A close by a saved decade's control wins over the decade picked in the decade popup.
    if (const int decade = SavedDecadeOfClose(result); decade > 0) return decade;
    return m_decade;
}

} // namespace Tidewell
