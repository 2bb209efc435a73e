// Tidewell::GameScreen: where a level is played, and its exit codes.
#include "game/screens/GameScreen.h"

#include <string>

#include "core/BalanceTrackingStorage.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/System.h"
#include "core/TextTable.h"
#include "display/sound/SoundContext.h"
#include "display/sound/TavoSoundXml.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/CitySnapshot.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/ParticleEmitters.h"
#include "game/screens/hud/TodoScreen.h"
#include "game/screens/popups/FireworkScreen.h"
#include "game/screens/popups/LevelLostScreen.h"
#include "game/screens/popups/LevelSolvedScreen.h"
#include "game/screens/popups/PauseMenuScreen.h"
#include "game/screens/popups/StartLevelPopup.h"
#include "model/base/BalanceTrackerImage.h"
#include "model/city/CityClock.h"
#include "model/level/Level.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

// The base screen gets an empty progress range; the children split the whole range in the order
// they are built.
GameScreen::GameScreen(vux::ScreenManager& manager, CityCore::PlayCity& game, vux::LoadProgress progress)
    : vux::TCompositeScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindScreen), manager.GetContext(),
                            progress.SubRange(0.0f, 0.0f)),
      m_manager(&manager),
      m_game(&game) {
    vux::GameContext& context = manager.GetContext();
    m_cityScreen = new CityScreen(&game, this, &manager, progress.SubRange(0.0f, 0.8f, "CityScreen"));
    GetScreenList().Add(m_cityScreen.Get());
    m_hud = new CityUIScreen(*m_cityScreen, manager, progress.SubRange(0.8f, 0.9f, "CityUIScreen"));
    m_cityScreen->SetTodoScreen(m_hud->GetTodoScreen());
    GetScreenList().Add(m_hud.Get());
    m_levelSolved = new LevelSolvedScreen(manager, game, progress.SubRange(0.9f, 0.92f, "LevelSolved"));
    m_levelLost = new LevelLostScreen(context, progress.SubRange(0.92f, 0.94f, "LevelLost"));
    m_pauseMenu = new PauseMenuScreen(manager, progress.SubRange(0.94f, 0.96f, "PauseMenu"));
    m_firework = new FireworkScreen(context, progress.SubRange(0.96f, 0.99f, "Firework"));
    m_startPopup = new StartLevelPopup(context, game, StartLevelPopup::LayoutPath,
                                       progress.SubRange(0.99f, 1.0f, "LevelStartPopup"));
    // Registered last, after every child exists; the destructor removes it.
    game.AddEventSink(this);
}

GameScreen::~GameScreen() {
    m_game->RemoveEventSink(this);
    m_cityScreen->SetTodoScreen(nullptr);
}

void GameScreen::Reload(vux::LoadProgress progress) {
    m_game->ApplyStartConditions();
    // Start conditions are applied to the game before the new screen is built; the pending start
    // popup flag is carried over so a reload does not skip or repeat it.
    vux::RefCounterPtr<GameScreen> replacement(new GameScreen(*m_manager, *m_game, progress));
    replacement->m_levelStarted = m_levelStarted;
    Replace(replacement.Get());
}

void GameScreen::Update() {
    // Runs while the flag is set and this screen is active; ShowStartPopup clears the flag, so the
    // popup opens once.
    if (m_levelStarted && IsActive()) ShowStartPopup();
    if (m_cityScreen->IsActive() && m_cityScreen->IsDragging()) {
        if (vux::TScreen* arrows = m_cityScreen->GetDragArrowsScreen()) arrows->Update();
    }
    vux::TCompositeScreen::Update();
}

void GameScreen::Draw() {
    vux::TCompositeScreen::Draw();
    // The drag arrows are drawn after the composite so they sit on top while a drag lasts; Update
    // updates them the same way.
    if (m_cityScreen->IsActive() && m_cityScreen->IsDragging()) {
        if (vux::TScreen* arrows = m_cityScreen->GetDragArrowsScreen()) arrows->Draw();
    }
}

void GameScreen::OnShow(bool again) {
    vux::TCompositeScreen::OnShow(again);
    // Each showing starts with ShowAgain, so only a later HideWithCode gives a different code.
    m_exitCode = GameScreenShowAgain;
}

void GameScreen::OnOpened() {
    vux::TCompositeScreen::OnOpened();
    const int decade = CityCore::Level::DecadeOfLevel(m_game->GetLevel()->GetLevelIndex());
    // The track follows the level's decade: decade 3 gives "music_decade_3" with the stop cue
    // "stop_music_decade_3". OnClosed pops what this pushes.
    const std::string name = "music_decade_" + std::to_string(decade);
    vux::RefCounterPtr<vux::TavoSoundXml> music(new vux::TavoSoundXml(name, "stop_" + name));
    GetContext().GetSoundContext().PushMusic(music.Get());
}

void GameScreen::OnClosed() {
    vux::TCompositeScreen::OnClosed();
    GetContext().GetSoundContext().PopMusic();
}

void GameScreen::HideWithCode(int exitCode) {
    m_exitCode = exitCode;
    // ShowAgain keeps the screen up; every other code hides it and leaves the code for the caller.
    if (m_exitCode != GameScreenShowAgain) Hide();
}

void GameScreen::LevelOver(CityCore::PlayCity* /*city*/) { HideWithCode(DecideLevelEnd()); }

void GameScreen::MenuRequested(CityCore::PlayCity* /*city*/) { HideWithCode(RunPauseMenu()); }

void GameScreen::SaveFailed(CityCore::PlayCity* /*city*/, std::wstring /*message*/) {
    // Only while the player is here; otherwise the state machine tells it when play comes back.
    if (IsActive()) TellSaveFailure(*m_game, *m_manager);
}

void GameScreen::ShowStartPopup() {
    m_levelStarted = false;
    // The year is opened: the next save says so, and Continue opens it no more.
    CityCore::Level& level = *m_game->GetLevel();
    // Both flags are cleared before the popup runs.
    level.NewspaperDue = false;
    level.StartPopupDue = false;
    m_manager->RunModalScreen(m_startPopup.Get(), false, 0.0);
    // Once the level has been tried kRestartHintTry times or more, the restart hint is shown after
    // the popup closes.
    if (m_game->GetLevel()->TryCounter >= kRestartHintTry)
        m_cityScreen->GetCityContext().GetCityObjects().ShowAutoHint(L"ThirdLevelRestart", false);
}

int GameScreen::DecideLevelEnd() {
    const CityCore::CityClock& clock = *m_game->GetClock();
    const CityCore::Level& level = *m_game->GetLevel();
    // Time left in the year means the level ended early because it was won.
    const bool solved = clock.GetYearTime() < clock.GetYearLength() || level.LevelSolved ||
                        (level.AreGoalsReached() && level.AreAllTodosDone());
    if (solved) {
        // The balance record is written before the result popup, so its snapshot shows the city as
        // the level ended.
        WriteLevelBalanceRecord(CityCore::LevelBalanceTracker::ConclusionSolved);
        return RunLevelSolved();
    }
    WriteLevelBalanceRecord(CityCore::LevelBalanceTracker::ConclusionLost);
    return RunLevelLost();
}

int GameScreen::RunLevelSolved() {
    RestartParticleEmitters(*m_firework);
    const float fireworkTime =
        vux::ReadSettingValue<float>(*vux::GetProjectSettings(), L"Popups/LevelSolved/Properties/FireworkTime", 5.0f);
    // The firework plays alone for FireworkTime seconds (5 by default), then stays on as a popup
    // behind the solved screen until the result is read.
    m_manager->RunModalScreen(m_firework.Get(), false, fireworkTime);
    vux::System::Instance().Sleep(0.03);
    const std::int32_t fireworkKey = m_manager->AddPopup(m_firework.Get());
    m_levelSolved->Fill();
    // Shaded as every popup over play is; the shade darkens the firework behind it too.
    m_manager->RunModalScreen(m_levelSolved.Get(), true, 0.0);
    vux::ModalResult result;
    m_levelSolved->GetResult(result);
    m_manager->RemovePopup(fireworkKey);
    if (result.IsControl(L"Menu")) return GameScreenMenu;
    if (result.IsControl(L"RestartLevel")) return GameScreenRestartLevel;
    // Any result other than Menu or RestartLevel goes on to the next level.
    return GameScreenNextLevel;
}

int GameScreen::RunLevelLost() {
    m_levelLost->Fill(*m_game);
    m_manager->RunModalScreen(m_levelLost.Get(), true, 0.0);
    vux::ModalResult result;
    m_levelLost->GetResult(result);
    // Every result other than RestartLevel returns to the menu.
    return result.IsControl(L"RestartLevel") ? GameScreenRestartLevel : GameScreenMenu;
}

int GameScreen::RunPauseMenu() {
    m_manager->RunModalScreen(m_pauseMenu.Get(), true, 0.0);
    vux::ModalResult result;
    m_pauseMenu->GetResult(result);
    if (result.IsControl(L"Settings")) return GameScreenSettings;
    if (result.IsControl(L"Instructions")) return GameScreenInstructions;
    if (result.IsControl(L"RestartLevel")) {
        // Only a restart from the pause menu writes a Restarted record; the other choices write
        // none.
        WriteLevelBalanceRecord(CityCore::LevelBalanceTracker::ConclusionRestarted);
        return GameScreenRestartLevel;
    }
    if (result.IsControl(L"Exit")) return RunGameExitPopup();
    // Any other result, a cancel included, returns to play.
    return GameScreenShowAgain;
}

int GameScreen::RunGameExitPopup() {
    // The question says the town is saved: so it is as it shows, and a program ended meanwhile loses nothing.
    const bool saved = m_game->SaveAsItStands();
    vux::ScreenRefCounterPtr<vux::TModalScreen> question(new vux::TModalScreen(
        vux::TScreenDescription(kGameExitPath, vux::TScreenKindPopup), GetContext(), vux::LoadProgress()));
    vux::RefCounterPtr<vux::TText> text;
    // The question keeps its layout text when the save worked; the unsaved text replaces it only
    // when saving failed and a "Question" text exists.
    if (!saved && vux::FindTObject(question->GetTObjectList(), std::wstring(L"Question"), text))
        text->GetText()->SetText(vux::GetProjectText(kGameExitUnsavedTextId));
    m_manager->RunModalScreen(question.Get(), true, 0.0);
    vux::ModalResult result;
    question->GetResult(result);
    // Cancelling or "Close" goes back to play; "CloseProgram" quits; any other control goes to the
    // menu.
    if (result.Code == vux::ModalCancelled || result.IsControl(L"Close")) return GameScreenShowAgain;
    if (result.IsControl(L"CloseProgram")) return GameScreenQuit;
    return GameScreenMenu;
}

void GameScreen::WriteLevelBalanceRecord(CityCore::LevelBalanceTracker::Conclusion conclusion) {
    // With tracking off no snapshot is made at all; with it on the record is written even when the
    // snapshot is null.
    if (!vux::BalanceTrackingStorage::Instance().IsEnabled()) return;
    const vux::RefCounterPtr<CityCore::BalanceTrackerImage> snapshot = CreateCitySnapshot();
    CityCore::LevelBalanceTracker::Instance().WriteLevelRecord(snapshot.Get(), conclusion, *m_game);
}

vux::RefCounterPtr<CityCore::BalanceTrackerImage> GameScreen::CreateCitySnapshot() {
    try {
        // MakeCitySnapshot returns null when the snapshot setting is off or a render step fails,
        // and throws when the picture cannot be read back.
        return MakeCitySnapshot(*m_cityScreen, *m_manager);
    } catch (const vux::Exception& e) {
        // Telemetry must not end the run: the record goes without a picture.
        vux::Log(vux::LogWarning) << L"City snapshot for Balancing cannot be created. " << e.GetMessage();
        return {};
    }
}

} // namespace Tidewell
