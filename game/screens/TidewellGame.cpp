// The game's states: for now the main menu, left with Escape.
#include "game/screens/TidewellGame.h"

#include "core/Log.h"
#include "core/ScreenRefCounterPtr.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TModalScreen.h"

namespace Tidewell {

TidewellGame::~TidewellGame() { vux::Log(vux::LogInfo) << L"TidewellGame destroyed"; }

void TidewellGame::GetVersion(int& major, int& minor, int& build) {
    major = VersionMajor;
    minor = VersionMinor;
    build = VersionBuild;
}

void TidewellGame::Run(vux::ScreenManager& screenManager) {
    vux::GameContext& context = screenManager.GetRootScreen()->GetContext();
    vux::ScreenRefCounterPtr<vux::TModalScreen> menu(new vux::TModalScreen(
        vux::TScreenDescription(L"project/Screens/MainMenu", vux::TScreenKindScreen), context, vux::LoadProgress()));
    screenManager.ShowScreen(menu.Get(), true, 0.0);
}

} // namespace Tidewell
