#pragma once
// Tidewell::TutorialGuardScreen: the tutorial's watch over the game screen while a lesson runs.

#include "screens/core/TScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class GameScreen;

class TutorialGuardScreen : public vux::TScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Tutor/Screens/Guard";

    TutorialGuardScreen(vux::ScreenManager& manager, GameScreen& gameScreen, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;

private:
    vux::ScreenManager& m_manager;
    GameScreen& m_gameScreen;
};

} // namespace Tidewell
