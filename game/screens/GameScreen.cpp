// The game screen and its exit codes.
#include "game/screens/GameScreen.h"

#include <array>
#include <utility>

#include "core/TextTable.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

GameScreen::GameScreen(vux::ScreenManager& manager, CityCore::PlayCity& game, vux::LoadProgress progress)
    : StandInScreen(LayoutPath, vux::TScreenKindScreen, manager.GetRootScreen()->GetContext(), std::move(progress)),
      m_manager(manager),
      m_game(game) {}

void GameScreen::Reload(vux::LoadProgress progress) {
    auto* replacement = new GameScreen(m_manager, m_game, std::move(progress));
    replacement->m_levelStarted = m_levelStarted;
    Replace(replacement);
}

bool GameScreen::Confirm(const std::wstring& control) {
    if (control != L"RestartLevel") return true;
    const vux::MessageDescription question(vux::GetText(L"Common/Attention"),
                                           vux::GetProjectText(L"Screens/Game/RestartQuestion"),
                                           {vux::MessageButtonYes, vux::MessageButtonNo}, "");
    // No and Cancel (or Escape) go back to play.
    return m_manager.ShowMessage(question, 0.0) == vux::MessageResultYes;
}

int GameScreen::GetExitCode() {
    static const std::array<std::pair<const wchar_t*, GameScreenExit>, 6> kControls = {{
        {L"NextLevel", GameScreenNextLevel},
        {L"RestartLevel", GameScreenRestartLevel},
        {L"Settings", GameScreenSettings},
        {L"Instructions", GameScreenInstructions},
        {L"Menu", GameScreenMenu},
        {L"CloseProgram", GameScreenQuit},
    }};
    vux::ModalResult result;
    GetResult(result);
    // Escape leaves for the menu, as the pause menu's "Menu" would.
    if (result.Code == vux::ModalCancelled) return GameScreenMenu;
    for (const auto& [name, code] : kControls) {
        if (result.IsControl(name)) return code;
    }
    return GameScreenShowAgain;
}

} // namespace Tidewell
