// A story screen.
#include "game/screens/StoryScreen.h"

#include "display/window/KeyboardInput.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

StoryScreen::StoryScreen(const std::wstring& layoutPath, vux::ScreenManager& manager, vux::LoadProgress progress)
    : StandInScreen(layoutPath, vux::TScreenKindScreen, manager.GetRootScreen()->GetContext(), std::move(progress)),
      m_manager(manager) {}

void StoryScreen::Reload(vux::LoadProgress progress) {
    Replace(new StoryScreen(GetLayoutPath(), m_manager, std::move(progress)));
}

void StoryScreen::KeyDown(vux::KeyboardInput& input, int code) {
    StandInScreen::KeyDown(input, code);
    if (IsActive() && IsShown() && code == vux::KeyCodeEnter) Accept();
}

} // namespace Tidewell
