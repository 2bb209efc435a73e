// Alt with either Enter key over every popup a player meets, in the headless program on the product's data: the
// window mode switches each time and the popup stays up, its question unanswered; no popup takes the key for Enter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Player.h"
#include "core/PlayerManager.h"
#include "display/context/GameContext.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/city/CityClock.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/GameEngine.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

// A namespace of its own: the test sources are compiled in batches.
namespace Tidewell::alt_enter {
namespace {

using vux::ModalResult;

// Frames after the key for a popup that took it to be gone.
constexpr int kSettleFrames = 30;

// Runs the real game loop on a headless platform and drives it with a queue of scripted steps.
// Each step waits for its condition, then acts.
class AltEnterPopupsTest : public test::ProductProgramTest {
protected:
    AltEnterPopupsTest() { headless.QuietRendering = true; }

    bool FullScreen() { return headless.Context()->GetWindow().IsFullScreen(); }

    // The game screen is in play, its level-start popup over.
    bool IsPlaying() {
        // `game` exists only during RunTheGame, so this is false before and after the run.
        GameScreen* screen = game ? game->GetGameScreen() : nullptr;
        return screen != nullptr && screen->IsShown() && screen->IsActive() && !screen->IsLevelStarted() &&
               headless.Trace().IsActive(test::kGamePath) && !headless.Trace().IsActive(test::kLevelStartPath);
    }
    void UntilPlaying(const std::string& what, std::function<void()> then) {
        // The step's condition is IsPlaying, and its limit is 1800.
        headless.Then({what, [this] { return IsPlaying(); }, std::move(then), 1800});
    }

    // Alt+Enter, then Alt with the keypad Enter, over the popup of `layout` once it is up: one row of what was seen.
    void AltEnterOver(const std::string& what, const std::string& layout) {
        // The three queued lambdas run long after AltEnterOver returns, so the window mode seen
        // before and the row being built are shared through heap values, not locals.
        auto before = std::make_shared<bool>(false);
        auto row = std::make_shared<std::string>(what + ":");
        headless.WhenActive(
            layout,
            [this, before] {
                *before = FullScreen();
                // First press: the main Enter key with Alt. The mode recorded just before it is
                // the baseline for both later checks.
                headless.PressKeys({vux::KeyCodeAlt, vux::KeyCodeEnterMain});
            },
            1800);
        // kSettleFrames later, this checks whether the popup is still active and whether the mode
        // changed, then presses Alt with the keypad Enter.
        headless.AfterFrames(kSettleFrames, [this, layout, before, row] {
            *row += headless.Trace().IsActive(layout) ? " stays" : " closed";
            *row += FullScreen() != *before ? ", switched" : ", not switched";
            headless.PressKeys({vux::KeyCodeAlt, vux::KeyCodeEnterKeypad});
        });
        headless.AfterFrames(kSettleFrames, [this, layout, before, row] {
            *row += headless.Trace().IsActive(layout) ? ", stays" : ", closed";
            *row += FullScreen() == *before ? ", switched back" : ", not switched back";
            // A row is added only when the last step runs, so an unfinished sequence shows up as a
            // missing row in the final comparison.
            rows.push_back(*row);
        });
    }
    static std::string Expected(const std::string& what) { return what + ": stays, switched, stays, switched back"; }

    void ClickOn(const std::string& layout, const wchar_t* name) {
        // Clicks the centre of the named button the way a player would, instead of queuing an
        // answer for the layout.
        auto* screen = dynamic_cast<vux::TScreen*>(headless.Trace().GetActive(layout));
        ASSERT_NE(screen, nullptr) << layout << " is not up";
        vux::RefCounterPtr<vux::TButton> button;
        ASSERT_TRUE(vux::FindTObjectRecursive(screen->GetTObjectList(), name, button))
            << layout << " has no " << vux::WideToUtf8(name);
        const vux::MousePoint point = test::CentreOf(*button, *headless.Context());
        headless.Click(point.X, point.Y, vux::MouseButtonLeft);
    }

    void RunTheGame() {
        game = std::make_unique<TidewellGame>();
        {
            // The engine lives in its own scope, so it is destroyed before the game is reset.
            vux::GameEngine engine(headless.Platform());
            engine.Run(*game);
        }
        game.reset();
    }

    std::vector<std::string> rows;
};

// One run from a new player's name through a year solved and a year lost to the question of a new game.
TEST_F(AltEnterPopupsTest, EveryPopupStaysAndTheWindowModeSwitches) {
    std::wstring named;
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    // Types "An" before the key presses and "n" after them. Ending with "Ann" shows that Alt+Enter
    // neither submitted the name nor dropped what was typed.
    headless.WhenActive(test::kNewPlayerPath, [this] { headless.Type(L"An"); });
    AltEnterOver("Your name, please", test::kNewPlayerPath);
    headless.Then({"the name finished", {}, [this, &named] {
                       headless.Type(L"n");
                       headless.PressKey(vux::KeyCodeEnterMain);
                       const vux::RefCounterPtr<vux::Player>& player = vux::PlayerManager::Instance().GetActivePlayer();
                       named = player ? player->GetName() : L"(none)";
                   }});
    headless.Answer(test::kStoryIntroPath, ModalResult());
    SkipTheTutorial();

    UntilPlaying("in play", [this] { headless.PressKey(vux::KeyCodeEscape); });
    AltEnterOver("pause menu", test::kPauseMenuPath);
    headless.Then({"Settings", {}, [this] { headless.Answer(test::kPauseMenuPath, ModalResult(L"Settings")); }});
    AltEnterOver("Settings", test::kSettingsPath);
    headless.Then({"Settings left", {}, [this] { headless.PressKey(vux::KeyCodeEscape); }});
    // The pause menu's answer is queued before Escape opens it, so the menu picks Exit and the
    // leave-the-town popup follows.
    UntilPlaying("back in play", [this] {
        headless.Answer(test::kPauseMenuPath, ModalResult(L"Exit"));
        headless.PressKey(vux::KeyCodeEscape);
    });
    AltEnterOver("Leave the town?", test::kGameExitPath);
    headless.Then({"the town not left", {}, [this] { headless.PressKey(vux::KeyCodeEscape); }});

    // Marking the level solved and firing GoalsDoneChanged brings up the firework and the solved
    // popup without any play.
    UntilPlaying("the goals met", [this] {
        CityCore::Level& level = *game->GetMainGame()->GetLevel();
        level.LevelSolved = true;
        level.FireEvent(&CityCore::LevelEventSink::GoalsDoneChanged, &level);
    });
    // Space passes the firework that comes before the solved popup.
    headless.WhenActive(
        test::kFireworkPath, [this] { headless.PressKey(vux::KeyCodeSpace); }, 1200);
    AltEnterOver("Year solved!", test::kLevelSolvedPath);
    headless.Then({"the next year", {}, [this] { ClickOn(test::kLevelSolvedPath, L"Next"); }});

    UntilPlaying("the year nearly over", [this] {
        CityCore::CityClock& clock = *game->GetMainGame()->GetClock();
        // Setting the clock just 1.0 short of the year's length lets the year run out within a few
        // frames, which brings up the lost-year popup.
        clock.SetYearTime(clock.GetYearLength() - 1.0f);
    });
    AltEnterOver("The year is over", test::kLevelLostPath);
    headless.Then({"to the menu", {}, [this] {
                       // The main menu's answer is queued before the click that leads back to it.
                       headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
                       ClickOn(test::kLevelLostPath, L"Menu");
                   }});

    AltEnterOver("Which game?", test::kSelectGamePath);
    headless.Then({"a new game", {}, [this] { ClickOn(test::kSelectGamePath, L"New"); }});
    AltEnterOver("Start a new game?", test::kMessagePopupPath);
    headless.Then({"no new game", {}, [this] {
                       // Exit is queued for the main menu that follows No. Escape then leaves the
                       // game selection, so the menu exits and the engine run ends.
                       headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                       ClickOn(test::kMessagePopupPath, L"No");
                   }});
    headless.WhenActive(test::kSelectGamePath, [this] { headless.PressKey(vux::KeyCodeEscape); });
    RunTheGame();

    EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    const std::vector<std::string> expected = {
        Expected("Your name, please"), Expected("pause menu"),        Expected("Settings"),
        Expected("Leave the town?"),   Expected("Year solved!"),      Expected("The year is over"),
        Expected("Which game?"),       Expected("Start a new game?"),
    };
    std::string seen;
    // Rows are joined into one text each, so a mismatch shows every row seen next to every row
    // wanted.
    for (const std::string& row : rows) seen += row + "\n";
    std::string wanted;
    for (const std::string& row : expected) wanted += row + "\n";
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(vux::WideToUtf8(named), "Ann") << "the name as typed to its end, not half of it";
}

} // namespace
} // namespace Tidewell::alt_enter
