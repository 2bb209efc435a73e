#pragma once
// Tidewell::SelectGameScreen: continue the saved game, start anew or load a decade.

#include "game/screens/StandInScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

enum SelectGameChoice : int {
    SelectGameNew = 0,
    SelectGameContinue = 1,
    SelectGameDecade = 2,
};

class SelectGameScreen : public StandInScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/SelectGamePopup";

    SelectGameScreen(vux::ScreenManager& manager, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // "Continue" does nothing while depressed (the whole game is solved).
    void CloseByControl(vux::TObject* control) override;
    void Char(vux::KeyboardInput& input, wchar_t character) override;

    // 1 when a game was chosen, 0 when the popup was cancelled.
    virtual int GetResultCode();
    virtual int GetChoice();
    // The chosen decade, 1 to 8, for SelectGameDecade.
    virtual int GetDecade();
    void SetContinueDepressed(bool depressed) { m_continueDepressed = depressed; }
    bool IsContinueDepressed() const { return m_continueDepressed; }

private:
    vux::ScreenManager& m_manager;
    bool m_continueDepressed = false;
};

} // namespace Tidewell
