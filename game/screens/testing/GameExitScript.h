#pragma once
// Leaves the game screen of a headless run as a player does: through the pause menu, or by winning or losing the
// level and answering its popups.

#include <functional>
#include <string>

#include "game/screens/GameScreen.h"
#include "game/screens/testing/ScreenPaths.h"
#include "runtime/testing/HeadlessPlatform.h"

namespace Tidewell {
class TidewellGame;
} // namespace Tidewell

namespace Tidewell::test {

class GameExitScript {
public:
    // The screens it goes through, by their shorter names of old.
    static constexpr const char* kGame = kGamePath;
    static constexpr const char* kPause = kPauseMenuPath;
    static constexpr const char* kGameExit = kGameExitPath;
    static constexpr const char* kFirework = kFireworkPath;
    static constexpr const char* kSolved = kLevelSolvedPath;
    static constexpr const char* kLost = kLevelLostPath;

    // `program` gives the game under test once it exists.
    GameExitScript(vux::test::HeadlessPlatform& platform, std::function<TidewellGame*()> program);

    // A script step: once the game screen is active for the `showing`-th time (from 1) and its level-start popup is
    // over, leave it with `exit`
    // (NextLevel solves the level, RestartLevel and the others go through the pause menu). `before` runs first.
    void Then(int showing, GameScreenExit exit, std::function<void()> before = {});
    // Answers the popups that lead to `exit` and starts it at once (the game screen must be active).
    void Leave(GameScreenExit exit);

    // How often the game screen was shown, and hid itself.
    int Showings() const;
    int Hidings() const;
    // The game screen is active and its level-start popup is over.
    bool IsPlaying() const;

private:
    vux::test::HeadlessPlatform& m_platform;
    std::function<TidewellGame*()> m_program;
};

} // namespace Tidewell::test
