#pragma once
// Tidewell::MainMenuScreen: the main menu, closed by the control that leads to the next state.

#include "game/screens/StandInScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class MainMenuScreen : public StandInScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/MainMenu";

    MainMenuScreen(vux::ScreenManager& manager, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;

private:
    vux::ScreenManager& m_manager;
};

} // namespace Tidewell
