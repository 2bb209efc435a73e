// The main menu.
#include "game/screens/MainMenuScreen.h"

#include "screens/core/ScreenManager.h"

namespace Tidewell {

MainMenuScreen::MainMenuScreen(vux::ScreenManager& manager, vux::LoadProgress progress)
    : StandInScreen(LayoutPath, vux::TScreenKindScreen, manager.GetRootScreen()->GetContext(), std::move(progress)),
      m_manager(manager) {}

void MainMenuScreen::Reload(vux::LoadProgress progress) { Replace(new MainMenuScreen(m_manager, std::move(progress))); }

} // namespace Tidewell
