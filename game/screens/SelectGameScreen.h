#pragma once
// Tidewell::SelectGameScreen: continue the saved game, start anew or start again from a saved decade.

#include <string>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/screens/LoadDecadeScreen.h"
#include "game/screens/SavedGameQuery.h"
#include "screens/core/TModalScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TMessage.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

enum SelectGameChoice : int {
    SelectGameNew = 0,
    SelectGameContinue = 1,
    SelectGameDecade = 2,
};

class SelectGameScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/SelectGamePopup";

    // The buttons "Decade" and "Continue" and the messages "ConfirmRestartGame" and "ConfirmLoadDecade" (also
    // inside panels) are required; the decade popup is built with it.
    SelectGameScreen(vux::ScreenManager& manager, vux::LoadProgress progress, SavedGameQuery saved = {});

    void Reload(vux::LoadProgress progress) override;
    // Escape cancels; other keys do nothing.
    void KeyDown(vux::KeyboardInput& input, int code) override;
    // "New" and "Decade" ask first; "Continue" closes; any other control cancels.
    void Click(vux::TButton* button) override;

    // 1 when a game was chosen, 0 when the popup was cancelled. A close by a control that names a choice (as a
    // driver that answers for the player closes it) counts as that choice, without its question; a decade only
    // when it has a saved state.
    virtual int GetResultCode();
    virtual int GetChoice();
    // The decade picked in the decade popup, for SelectGameDecade.
    virtual int GetDecade();
    // Depressed exactly when the whole game is solved; a depressed "Continue" still continues.
    void SetContinueDepressed(bool depressed);
    bool IsContinueDepressed() const;

    LoadDecadeScreen& GetDecadePopup() const { return *m_decadePopup; }

protected:
    // No saved game: closes at once with a new game chosen; otherwise the "Decade" button is brought up to date.
    void OnShow(bool again) override;

private:
    // Depressed exactly when no decade state is saved.
    void UpdateDecadeButton();
    // The decade of a close by a control "Decade<n>" whose decade has a saved state; 0 otherwise.
    int SavedDecadeOfClose(const vux::ModalResult& result) const;
    // True when the player answered the message with Yes.
    bool Confirmed(const vux::TMessage& question);
    void Choose(int choice);

    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    SavedGameQuery m_saved;
    vux::ScreenRefCounterPtr<LoadDecadeScreen> m_decadePopup;
    vux::RefCounterPtr<vux::TButton> m_decadeButton;
    vux::RefCounterPtr<vux::TButton> m_continueButton;
    vux::RefCounterPtr<vux::TMessage> m_restartConfirmation;
    vux::RefCounterPtr<vux::TMessage> m_decadeConfirmation;
    int m_choice = SelectGameContinue;
    int m_decade = 0;
};

} // namespace Tidewell
