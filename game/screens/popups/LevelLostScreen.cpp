// Tidewell::LevelLostScreen: the popup of a lost level.
#include "game/screens/popups/LevelLostScreen.h"

namespace Tidewell {

LevelLostScreen::LevelLostScreen(vux::GameContext& context, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), context, progress) {}

void LevelLostScreen::Reload(vux::LoadProgress progress) {
    vux::RefCounterPtr<LevelLostScreen> replacement(new LevelLostScreen(GetContext(), progress));
    Replace(replacement.Get());
}

} // namespace Tidewell
