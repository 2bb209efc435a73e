// The short loading screen: its objects, and the mouse cursor kept hidden.
#include "game/screens/ShortLoadingScreen.h"

#include "screens/core/CursorManagerImpl.h"

namespace Tidewell {

ShortLoadingScreen::ShortLoadingScreen(vux::GameContext& context, vux::LoadProgress progress)
    : vux::TScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindScreen), context, std::move(progress)) {}

void ShortLoadingScreen::Reload(vux::LoadProgress progress) {
    Replace(new ShortLoadingScreen(GetContext(), std::move(progress)));
}

void ShortLoadingScreen::Update() {
    vux::TScreen::Update();
    if (vux::impl::CursorManagerImpl* cursor = GetContext().GetCursorManager()) cursor->SetCursorHidden(true);
}

} // namespace Tidewell
