// The newspaper of a decade.
#include "game/screens/NewspaperScreen.h"

#include "display/window/KeyboardInput.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

NewspaperScreen::NewspaperScreen(CityCore::PlayCity& game, vux::ScreenManager& manager, vux::LoadProgress progress)
    : StandInScreen(LayoutPath, vux::TScreenKindPopup, manager.GetRootScreen()->GetContext(), std::move(progress)),
      m_game(game),
      m_manager(manager) {}

void NewspaperScreen::Reload(vux::LoadProgress progress) {
    Replace(new NewspaperScreen(m_game, m_manager, std::move(progress)));
}

void NewspaperScreen::KeyDown(vux::KeyboardInput& input, int code) {
    StandInScreen::KeyDown(input, code);
    if (IsActive() && IsShown() && code == vux::KeyCodeEnter) Accept();
}

} // namespace Tidewell
