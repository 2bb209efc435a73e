#pragma once
// Tidewell::GameScreen: where a level is played; it ends with the exit code that tells the state machine what next.

#include "core/RefCounter.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/StandInScreen.h"

namespace CityCore {
class PlayCity;
} // namespace CityCore

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

// What the game screen asks of the state machine when it closes.
enum GameScreenExit : int {
    GameScreenShowAgain = 0,
    GameScreenNextLevel = 1,
    GameScreenRestartLevel = 2,
    GameScreenSettings = 3,
    GameScreenInstructions = 4,
    GameScreenMenu = 5,
    GameScreenQuit = 7,
};

class GameScreen : public StandInScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Game";

    GameScreen(vux::ScreenManager& manager, CityCore::PlayCity& game, vux::LoadProgress progress);
    ~GameScreen() override;

    void Reload(vux::LoadProgress progress) override;
    // The city runs and is drawn under the screen's own objects.
    void Update() override;
    void Draw() override;

    // Read after the screen has closed.
    virtual int GetExitCode();
    // A level begins: the level-start popup shows on the next frame of play.
    void SetLevelStarted(bool started) { m_levelStarted = started; }
    bool IsLevelStarted() const { return m_levelStarted; }

    CityCore::PlayCity& GetGame() const { return m_game; }
    CityScreen& GetCityScreen() const { return *m_city; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    // A restart loses the year's work: only a "Yes" to the question restarts.
    bool Confirm(const std::wstring& control) override;

private:
    vux::ScreenManager& m_manager;
    CityCore::PlayCity& m_game;
    bool m_levelStarted = false;
    vux::RefCounterPtr<CityScreen> m_city;
};

} // namespace Tidewell
