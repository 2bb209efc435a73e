#pragma once
// Tidewell::GameScreen: where a level is played: the city, the head-up display above it and the popups of play; it
// hides itself with the exit code that tells the state machine what next.

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "model/level/LevelBalanceTracker.h"
#include "model/play/PlayCity.h"
#include "screens/core/CompositeScreen.h"

namespace CityCore {
class BalanceTrackerImage;
} // namespace CityCore

namespace vux {
class ScreenManager;
class TModalScreen;
} // namespace vux

namespace Tidewell {

class CityScreen;
class CityUIScreen;
class FireworkScreen;
class LevelLostScreen;
class LevelSolvedScreen;
class PauseMenuScreen;

// What the game screen asks of the state machine when it hides.
enum GameScreenExit : int {
    GameScreenShowAgain = 0,
    GameScreenNextLevel = 1,
    GameScreenRestartLevel = 2,
    GameScreenSettings = 3,
    GameScreenInstructions = 4,
    GameScreenMenu = 5,
    GameScreenQuit = 7,
};

class GameScreen : public vux::TCompositeScreen, public CityCore::PlayCityEventSink {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Game";
    static constexpr const wchar_t* kGameExitPath = L"project/Popups/GameExit";
    // The leave question's "Question" when the town could not be saved as it opened.
    static constexpr const wchar_t* kGameExitUnsavedTextId = L"Popups/GameExit/QuestionUnsaved";
    static constexpr int kRestartHintTry = 4;

    GameScreen(vux::ScreenManager& manager, CityCore::PlayCity& game, vux::LoadProgress progress);
    ~GameScreen() override;

    void Reload(vux::LoadProgress progress) override;
    void Update() override;
    void Draw() override;

    // The level is over: the level-end popups decide what comes next.
    void LevelOver(CityCore::PlayCity* city) override;
    // The pause menu, asked for by Escape, the statistics panel or the tutorial.
    void MenuRequested(CityCore::PlayCity* city) override;
    // A save failed during play: the player is told once and plays on.
    void SaveFailed(CityCore::PlayCity* city, std::wstring message) override;

    // Read after the screen has hidden itself.
    int GetExitCode() const { return m_exitCode; }
    // A level begins: the level-start popup shows in the first active frame.
    void SetLevelStarted(bool started) { m_levelStarted = started; }
    bool IsLevelStarted() const { return m_levelStarted; }

    CityCore::PlayCity& GetGame() const { return *m_game; }
    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    CityUIScreen& GetHud() const { return *m_hud; }
    LevelSolvedScreen& GetLevelSolvedScreen() const { return *m_levelSolved; }
    LevelLostScreen& GetLevelLostScreen() const { return *m_levelLost; }
    PauseMenuScreen& GetPauseMenu() const { return *m_pauseMenu; }
    FireworkScreen& GetFirework() const { return *m_firework; }
    vux::TModalScreen& GetStartPopup() const { return *m_startPopup; }

    // Solved or lost, with its balance record and popups; the exit code that follows.
    int DecideLevelEnd();
    int RunLevelSolved();
    int RunLevelLost();
    int RunPauseMenu();
    int RunGameExitPopup();
    void ShowStartPopup();
    // Only while balance tracking is on; a snapshot that cannot be made leaves the record without one.
    void WriteLevelBalanceRecord(CityCore::LevelBalanceTracker::Conclusion conclusion);
    // Null when snapshots are off or the picture cannot be made.
    vux::RefCounterPtr<CityCore::BalanceTrackerImage> CreateCitySnapshot();

protected:
    void OnShow(bool again) override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void HideWithCode(int exitCode);

    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<CityCore::PlayCity> m_game;
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::ScreenRefCounterPtr<CityUIScreen> m_hud;
    vux::ScreenRefCounterPtr<LevelSolvedScreen> m_levelSolved;
    vux::ScreenRefCounterPtr<LevelLostScreen> m_levelLost;
    vux::ScreenRefCounterPtr<PauseMenuScreen> m_pauseMenu;
    vux::ScreenRefCounterPtr<FireworkScreen> m_firework;
    vux::ScreenRefCounterPtr<vux::TModalScreen> m_startPopup;
    bool m_levelStarted = false;
    int m_exitCode = GameScreenShowAgain;
};

} // namespace Tidewell
