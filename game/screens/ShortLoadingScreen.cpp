// The short loading screen.
#include "game/screens/ShortLoadingScreen.h"

namespace Tidewell {

ShortLoadingScreen::ShortLoadingScreen(vux::GameContext& context, vux::LoadProgress progress)
    : vux::TScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindScreen), context, std::move(progress)) {}

void ShortLoadingScreen::Reload(vux::LoadProgress progress) {
    Replace(new ShortLoadingScreen(GetContext(), std::move(progress)));
}

} // namespace Tidewell
