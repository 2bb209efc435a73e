// Leaves the game screen of a headless run as a player does.
#include "game/screens/testing/GameExitScript.h"

#include "display/window/KeyboardInput.h"
#include "game/screens/TidewellGame.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"

namespace Tidewell::test {

using vux::ModalResult;

// The getter is kept and called on every check, not called once here, because the game under test
// may not exist yet when the script is built.
GameExitScript::GameExitScript(vux::test::HeadlessPlatform& platform, std::function<TidewellGame*()> program)
    : m_platform(platform), m_program(std::move(program)) {}

bool GameExitScript::IsPlaying() const {
    // A missing program or missing game screen makes the answer false instead of dereferencing
    // null; otherwise all the conditions must hold, including the platform trace marking kGame
    // active.
    TidewellGame* program = m_program();
    GameScreen* screen = program != nullptr ? program->GetGameScreen() : nullptr;
    return screen != nullptr && screen->IsShown() && screen->IsActive() && !screen->IsLevelStarted() &&
           m_platform.Trace().IsActive(kGame);
}

int GameExitScript::Showings() const { return m_platform.Trace().Count(std::string("shown ") + kGame); }

int GameExitScript::Hidings() const { return m_platform.Trace().Count(std::string("hidden ") + kGame); }

void GameExitScript::Then(int showing, GameScreenExit exit, std::function<void()> before) {
    // Only one visit fits this condition: for showing 2 it needs two shows and one hide, so it
    // holds during the second visit and no longer once the screen has hidden again.
    m_platform.Then({"the game screen, showing " + std::to_string(showing),
                     [this, showing] { return Showings() == showing && Hidings() == showing - 1 && IsPlaying(); },
                     [this, exit, before] {
                         // before runs ahead of the answers and the exit, while the screen still
                         // plays.
                         if (before) before();
                         Leave(exit);
                     }});
}

void GameExitScript::Leave(GameScreenExit exit) {
    switch (exit) {
    case GameScreenNextLevel: {
        // Both answers are queued before their popups appear: the firework is accepted with empty
        // text, then Next closes the solved popup.
        m_platform.Answer(kFirework, ModalResult(vux::ModalAccepted, std::wstring()));
        m_platform.Answer(kSolved, ModalResult(L"Next"));
        // The level is won: the running game ends it after its short delay.
        CityCore::Level& level = *m_program()->GetMainGame()->GetLevel();
        // Setting the flag and firing GoalsDoneChanged with the level as sender wins the level;
        // the early return skips the Escape press that the other exits use.
        level.LevelSolved = true;
        level.FireEvent(&CityCore::LevelEventSink::GoalsDoneChanged, &level);
        return;
    }
    case GameScreenRestartLevel:
        m_platform.Answer(kPause, ModalResult(L"RestartLevel"));
        break;
    case GameScreenSettings:
        m_platform.Answer(kPause, ModalResult(L"Settings"));
        break;
    case GameScreenInstructions:
        m_platform.Answer(kPause, ModalResult(L"Instructions"));
        break;
    case GameScreenMenu:
        // Menu and Quit each pass through two popups: Exit on the pause menu, then a choice on the
        // game-exit popup.
        m_platform.Answer(kPause, ModalResult(L"Exit"));
        m_platform.Answer(kGameExit, ModalResult(L"Menu"));
        break;
    case GameScreenQuit:
        m_platform.Answer(kPause, ModalResult(L"Exit"));
        m_platform.Answer(kGameExit, ModalResult(L"CloseProgram"));
        break;
    case GameScreenShowAgain:
        m_platform.Answer(kPause, ModalResult(L"Close"));
        break;
    }
    // The menu opens inside the key's handler: its answers wait already.
    m_platform.PressKey(vux::KeyCodeEscape);
}

} // namespace Tidewell::test
