#pragma once
// Tidewell::TidewellGame: the game's states, from the main menu through play to quitting.

#include <memory>
#include <string>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/screens/GameScreenFactory.h"
#include "game/screens/GameVersion.h"
#include "runtime/engine/Game.h"

namespace CityCore {
class PlayCity;
} // namespace CityCore

namespace vux {
class GameContext;
class InstructionsScreen;
} // namespace vux

namespace Tidewell {

class DemolishScreen;
class Demolisher;
class GameScreen;
class MainMenuScreen;
class NewspaperScreen;
class SelectGameScreen;
class ShortLoadingScreen;
class TutorialGuardScreen;

// The states of the game; each state's operation returns the next one.
enum GameState : int {
    GameStateMainMenu = 0,
    GameStatePlay = 1,
    GameStateHighScores = 2,
    GameStateSettings = 3,
    GameStateCredits = 4,
    GameStateInstructions = 5,
    GameStateDemolishMode = 6,
    GameStateQuit = 7,
};

class TidewellGame : public vux::Game {
public:
    static constexpr int VersionMajor = GameVersionMajor;
    static constexpr int VersionMinor = GameVersionMinor;
    static constexpr int VersionBuild = GameVersionBuild;

    // The factory makes the game's screens; the game's own by default.
    explicit TidewellGame(std::unique_ptr<GameScreenFactory> factory = std::make_unique<GameScreenFactory>());
    ~TidewellGame() override;
    TidewellGame(const TidewellGame&) = delete;
    TidewellGame& operator=(const TidewellGame&) = delete;

    void GetVersion(int& major, int& minor, int& build) override;
    // Builds the screens behind the loading bar, plays the intro, asks for the
    // language on the first start, then runs the states until the context stops.
    void Run(vux::ScreenManager& screenManager) override;

    CityCore::PlayCity* GetMainGame() const { return m_mainGame.Get(); }
    CityCore::PlayCity* GetDemolishGame() const { return m_demolishGame.Get(); }
    Demolisher* GetDemolisher() const { return m_demolisher.Get(); }
    DemolishScreen* GetDemolishScreen() const { return m_demolishScreen.Get(); }
    GameScreen* GetGameScreen() const { return m_gameScreen.Get(); }
    TutorialGuardScreen* GetTutorialGuard() const { return m_tutorialGuard.Get(); }

    // The operation of one state; the next state.
    int RunState(int state);
    int RunMainMenu();
    int RunPlay();
    int ShowHighScores();
    int RunSettings();
    int ShowCredits();
    int ShowInstructions();
    int RunDemolishMode();
    int RunLanguage(bool force);

private:
    void CreateScreens();
    void LoadPlayCity();
    void ShowIntro();
    void ShowShortLoading();
    bool EnsureRealPlayer();
    bool SelectGame(bool& story);
    bool NextLevel();
    void RestartLevel();
    // Once, after a restart whose year start did not load: what happened and where the game goes on.
    void TellRestartFailure();
    // False when the table cannot be stored; `reason` then says why.
    bool AddHighScoreRecord(CityCore::PlayCity& game, std::wstring& reason);
    // The won whole game to its ending and the high scores; recorded until its record is stored, then never again.
    void EndWholeGame();
    void ShowGameSolved();
    // Shows the main menu while `leaving` closes, so that both transitions play.
    void ShowMenuAfter(vux::Screen& leaving);
    void RunNewspaper();
    bool IsRunning() const;
    vux::GameContext& GetContext() const;

    std::unique_ptr<GameScreenFactory> m_factory;
    vux::RefCounterPtr<vux::ScreenManager> m_screenManager;
    vux::RefCounterPtr<CityCore::PlayCity> m_mainGame;
    vux::RefCounterPtr<CityCore::PlayCity> m_demolishGame;
    vux::RefCounterPtr<Demolisher> m_demolisher;
    vux::ScreenRefCounterPtr<ShortLoadingScreen> m_shortLoading;
    vux::ScreenRefCounterPtr<MainMenuScreen> m_mainMenu;
    vux::ScreenRefCounterPtr<GameScreen> m_gameScreen;
    vux::ScreenRefCounterPtr<DemolishScreen> m_demolishScreen;
    vux::ScreenRefCounterPtr<NewspaperScreen> m_newspaper;
    vux::ScreenRefCounterPtr<SelectGameScreen> m_selectGame;
    vux::ScreenRefCounterPtr<TutorialGuardScreen> m_tutorialGuard;
    vux::ScreenRefCounterPtr<vux::InstructionsScreen> m_instructions;
    bool m_subscribed = false;
};

} // namespace Tidewell
