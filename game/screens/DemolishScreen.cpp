// The demolish-mode screen.
#include "game/screens/DemolishScreen.h"

#include "screens/core/ScreenManager.h"

namespace Tidewell {

DemolishScreen::DemolishScreen(vux::ScreenManager& manager, CityCore::PlayCity& demolishGame,
                               vux::LoadProgress progress)
    : StandInScreen(LayoutPath, vux::TScreenKindScreen, manager.GetRootScreen()->GetContext(), std::move(progress)),
      m_manager(manager),
      m_game(demolishGame) {}

void DemolishScreen::Reload(vux::LoadProgress progress) {
    Replace(new DemolishScreen(m_manager, m_game, std::move(progress)));
}

} // namespace Tidewell
