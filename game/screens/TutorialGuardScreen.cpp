// The tutorial guard.
#include "game/screens/TutorialGuardScreen.h"

#include "game/screens/GameScreen.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

// Keeps both references, so the manager and the game screen must outlive this screen; its context
// is taken from the manager's root screen, which must already exist.
TutorialGuardScreen::TutorialGuardScreen(vux::ScreenManager& manager, GameScreen& gameScreen,
                                         vux::LoadProgress progress)
    : vux::TScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindScreen), manager.GetRootScreen()->GetContext(),
                   std::move(progress)),
      m_manager(manager),
      m_gameScreen(gameScreen) {}

void TutorialGuardScreen::Reload(vux::LoadProgress progress) {
    // Builds a fresh guard from the same manager and game screen and lets Replace swap it in,
    // handing it the new load progress.
    Replace(new TutorialGuardScreen(m_manager, m_gameScreen, std::move(progress)));
}

} // namespace Tidewell
