// The game screen and its exit codes.
#include "game/screens/GameScreen.h"

#include <array>
#include <utility>

#include "core/TextTable.h"
#include "display/render/Renderer.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

namespace {

// What shows where the map has no ground: the open sea.
constexpr vux::Color kSea{0x2E, 0x86, 0xC1, 0xFF};

} // namespace

GameScreen::GameScreen(vux::ScreenManager& manager, CityCore::PlayCity& game, vux::LoadProgress progress)
    : StandInScreen(LayoutPath, vux::TScreenKindScreen, manager.GetRootScreen()->GetContext(),
                    progress.SubRange(0.0f, 0.05f)),
      m_manager(manager),
      m_game(game),
      m_city(new CityScreen(&game, this, &manager, progress.SubRange(0.05f, 1.0f))) {
    // The city hears what this screen hears.
    GetMouseRelay().AddEventSink(&m_city->GetMouseRelay());
    GetKeyboardRelay().AddEventSink(&m_city->GetKeyboardRelay());
}

GameScreen::~GameScreen() {
    GetKeyboardRelay().RemoveEventSink(&m_city->GetKeyboardRelay());
    GetMouseRelay().RemoveEventSink(&m_city->GetMouseRelay());
}

void GameScreen::Update() {
    m_city->Update();
    StandInScreen::Update();
}

void GameScreen::Draw() {
    GetContext().GetRenderer()->Clear(kSea);
    m_city->Draw();
    StandInScreen::Draw();
}

void GameScreen::OnActivated() {
    StandInScreen::OnActivated();
    m_city->SetActive(true);
}

void GameScreen::OnDeactivated() {
    m_city->SetActive(false);
    StandInScreen::OnDeactivated();
}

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
