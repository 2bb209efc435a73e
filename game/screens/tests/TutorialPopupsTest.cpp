// The popups of the pause menu opened during the first level's tutorial, in the headless program on the product's
// data: every button, clicked with the mouse, does what it says, the lesson waits below until the last popup has
// gone, and a popup closed by a key or a button leaves the screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "display/context/GameContext.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/testing/PopupLayer.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/standard/SlideShowScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

constexpr const char* kGame = "project/Screens/Game";
constexpr const char* kLeave = "project/Popups/GameExit";
constexpr const char* kSettings = "framework/Popups/Settings";
constexpr const char* kConfirm = "framework/Popups/ConfirmVideoMode";
constexpr const char* kInstructions = "framework/Screens/Instructions";
constexpr const char* kSelect = "project/Popups/SelectGamePopup";
constexpr const char* kStartPopup = "project/Popups/LevelStartPopup";

// What the player does next: a click on a control of the screen of a layout, or a key.
struct Act {
    std::string layout;
    std::wstring control; // empty: the key
    int key = vux::KeyCodeEscape;
};

// What shows that the act did what its button says.
enum class Outcome {
    Opens,         // the named screen is next up
    BackInTheGame, // no popup is left and the lesson runs again
    Stays,         // the popup stays, with the window in the mode that goes with it
    Slide,         // the instructions at the slide numbered in `next`
    MainMenu,      // the main menu, with nothing left over it
    ProgramEnds,   // the run is over without the menu
};

struct Step {
    const char* what;
    Act act;
    Outcome outcome;
    std::string next; // Opens: the screen expected; Stays: the popup that stays up
    bool fullScreen = false;
};

class TutorialPopupsTest : public test::ProductProgramTest {
protected:
    vux::ScreenManager& Manager() { return *headless.Manager(); }
    TutorialGuardScreen& Guard() { return *game->GetTutorialGuard(); }
    bool FullScreen() { return headless.Context()->GetWindow().IsFullScreen(); }

    // The layouts of the shown popups, the tutorial's own screens left out.
    std::vector<std::string> PopupsUp() {
        std::vector<std::string> shown;
        for (const vux::ScreenRefCounterPtr<vux::Screen>& screen : test::PopupLayerScreens(Manager()))
            if (screen->IsShown() && !test::IsTutorialLayer(*screen)) shown.push_back(test::LayoutName(*screen));
        return shown;
    }

    // A lesson runs in the game screen and nothing else is up.
    bool LessonRuns() {
        GameScreen* screen = game ? game->GetGameScreen() : nullptr;
        return screen != nullptr && screen->IsShown() && screen->IsActive() && !screen->IsLevelStarted() &&
               !headless.Trace().IsActive(kStartPopup) && Guard().GetRunner() != nullptr && PopupsUp().empty();
    }

    void ClickOn(const std::string& layout, const std::wstring& name) {
        auto* screen = dynamic_cast<vux::TScreen*>(headless.Trace().GetActive(layout));
        ASSERT_NE(screen, nullptr) << layout << " is not up";
        vux::RefCounterPtr<vux::TButton> button;
        vux::RefCounterPtr<vux::TCheckBox> box;
        vux::TObject* control = nullptr;
        if (vux::FindTObjectRecursive(screen->GetTObjectList(), name, button))
            control = button.Get();
        else if (vux::FindTObjectRecursive(screen->GetTObjectList(), name, box))
            control = box.Get();
        ASSERT_NE(control, nullptr) << layout << " has no " << vux::WideToUtf8(name);
        const vux::MousePoint point = test::CentreOf(*control, *headless.Context());
        headless.Click(point.X, point.Y, vux::MouseButtonLeft);
    }

    // The statistics panel's "Menu", the way to the pause menu with the mouse.
    void ClickTheMenuButton() {
        StatisticsScreen* statistics = game->GetGameScreen()->GetHud().GetStatisticsScreen();
        ASSERT_NE(statistics, nullptr);
        vux::RefCounterPtr<vux::TButton> menu;
        ASSERT_TRUE(vux::FindTObjectRecursive(statistics->GetTObjectList(), L"Menu", menu));
        const vux::MousePoint point = test::CentreOf(*menu, *headless.Context());
        headless.Click(point.X, point.Y, vux::MouseButtonLeft);
    }

    void Do(const Act& act) {
        if (act.control.empty())
            headless.PressKey(act.key);
        else
            ClickOn(act.layout, act.control);
    }

    // Each step once the last has shown its outcome; `failures` collects what was not as the step says.
    void Script(const std::vector<Step>& steps, std::vector<std::string>& failures) {
        for (const Step& step : steps) {
            const std::string what = step.what;
            // Every popup on top takes its clicks as without the tutorial: the lesson waits below.
            headless.Then({what + ": the act", [] { return true; },
                           [this, step, what, &failures] {
                               if (Guard().GetRunner() != nullptr && !step.act.layout.empty() &&
                                   step.act.layout != kGame)
                                   failures.push_back(what + ": a lesson runs above " + step.act.layout);
                               if (step.act.layout == kGame)
                                   ClickTheMenuButton();
                               else
                                   Do(step.act);
                           },
                           1});
            // The end of the run is seen after it: the script has nothing to wait for.
            if (step.outcome == Outcome::ProgramEnds) continue;
            headless.Then({what + ": " + Describe(step), [this, step] { return Reached(step); },
                           [this, step, what, &failures] {
                               const std::vector<std::string> up = PopupsUp();
                               // A popup opened by a button of another takes that one's place; one that stays
                               // is on top.
                               if (step.outcome == Outcome::Opens && step.next != kInstructions &&
                                   up != std::vector<std::string>{step.next})
                                   failures.push_back(what + ": " + std::to_string(up.size()) + " popups up");
                               if (step.outcome == Outcome::Stays && (up.empty() || up.back() != step.next))
                                   failures.push_back(what + ": " + step.next + " is not on top");
                               if (FullScreen() != step.fullScreen)
                                   failures.push_back(what + ": the window is in the wrong mode");
                           },
                           600});
        }
    }

    static std::string Describe(const Step& step) {
        switch (step.outcome) {
        case Outcome::Opens:
            return step.next + " is up";
        case Outcome::BackInTheGame:
            return "back in the game with the lesson";
        case Outcome::Stays:
            return step.next + " stays up";
        case Outcome::Slide:
            return "slide " + step.next;
        case Outcome::MainMenu:
            return "the main menu";
        case Outcome::ProgramEnds:
            break;
        }
        return "";
    }

    bool Reached(const Step& step) {
        switch (step.outcome) {
        case Outcome::Opens:
            return headless.Trace().IsActive(step.next);
        case Outcome::BackInTheGame:
            return LessonRuns() && FullScreen() == step.fullScreen;
        case Outcome::Stays:
            return headless.Trace().IsActive(step.next) && FullScreen() == step.fullScreen;
        case Outcome::Slide: {
            auto* slides = dynamic_cast<vux::SlideShowScreen*>(headless.Trace().GetActive(kInstructions));
            return slides != nullptr && std::to_string(slides->GetCurrentIndex()) == step.next;
        }
        case Outcome::MainMenu:
            return headless.Trace().IsActive(test::kMainMenuPath) && PopupsUp().empty();
        case Outcome::ProgramEnds:
            break;
        }
        return false;
    }

    void RunTheGame() {
        game = std::make_unique<TidewellGame>();
        vux::GameEngine engine(headless.Platform());
        engine.Run(*game);
    }
};

// One run through every button of the pause menu's popups, in the order a player might try them.
TEST_F(TutorialPopupsTest, EveryButtonOfThePopupsOverTheTutorialDoesWhatItSays) {
    PlayAsANewPlayer(L"Ann");
    headless.Then({"the first lesson runs", [this] { return LessonRuns(); }, [] {}, 60 * 60});

    const Act menu{kGame, L"Menu"};
    const std::vector<Step> steps = {
        {"pause menu", menu, Outcome::Opens, test::kPauseMenuPath},
        {"pause: Close", {test::kPauseMenuPath, L"Close"}, Outcome::BackInTheGame, ""},
        {"pause menu", menu, Outcome::Opens, test::kPauseMenuPath},
        {"pause: Exit", {test::kPauseMenuPath, L"Exit"}, Outcome::Opens, kLeave},
        {"leave: Back", {kLeave, L"Close"}, Outcome::BackInTheGame, ""},
        {"pause menu", menu, Outcome::Opens, test::kPauseMenuPath},
        {"pause: Settings", {test::kPauseMenuPath, L"Settings"}, Outcome::Opens, kSettings},
        {"settings: Cancel", {kSettings, L"Cancel"}, Outcome::BackInTheGame, ""},
        {"pause menu", menu, Outcome::Opens, test::kPauseMenuPath},
        {"pause: Settings", {test::kPauseMenuPath, L"Settings"}, Outcome::Opens, kSettings},
        {"settings: Full screen", {kSettings, L"Fullscreen"}, Outcome::Stays, kConfirm, true},
        {"confirmation: No", {kConfirm, L"No"}, Outcome::Stays, kSettings, false},
        {"settings: Escape", {kSettings, L""}, Outcome::BackInTheGame, ""},
        {"pause menu", menu, Outcome::Opens, test::kPauseMenuPath},
        {"pause: Settings", {test::kPauseMenuPath, L"Settings"}, Outcome::Opens, kSettings},
        {"settings: Full screen", {kSettings, L"Fullscreen"}, Outcome::Stays, kConfirm, true},
        {"confirmation: Yes", {kConfirm, L"Yes"}, Outcome::Stays, kSettings, true},
        {"settings: OK", {kSettings, L"OK"}, Outcome::BackInTheGame, "", true},
        {"pause menu", menu, Outcome::Opens, test::kPauseMenuPath, true},
        {"pause: Instructions", {test::kPauseMenuPath, L"Instructions"}, Outcome::Opens, kInstructions, true},
        {"instructions: Forward", {kInstructions, L"Forward"}, Outcome::Slide, "1", true},
        {"instructions: Back", {kInstructions, L"Back"}, Outcome::Slide, "0", true},
        {"instructions: Back on the first slide", {kInstructions, L"Back"}, Outcome::BackInTheGame, "", true},
        {"pause menu", menu, Outcome::Opens, test::kPauseMenuPath, true},
        {"pause: Exit", {test::kPauseMenuPath, L"Exit"}, Outcome::Opens, kLeave, true},
        {"leave: Main menu", {kLeave, L"Menu"}, Outcome::MainMenu, "", true},
    };
    std::vector<std::string> failures;
    Script(steps, failures);

    // Back in the same game, the same lesson; then the way out of the program.
    headless.Then({"Play", [] { return true; },
                   [this] {
                       headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
                       headless.Answer(kSelect, ModalResult(L"Continue"));
                   },
                   1});
    headless.Then({"the lesson again", [this] { return LessonRuns(); }, [] {}, 60 * 60});
    Script({{"pause menu", menu, Outcome::Opens, test::kPauseMenuPath, true},
            {"pause: Exit", {test::kPauseMenuPath, L"Exit"}, Outcome::Opens, kLeave, true},
            {"leave: Quit", {kLeave, L"CloseProgram"}, Outcome::ProgramEnds, "", true}},
           failures);
    RunTheGame();

    std::string text;
    for (const std::string& failure : failures) text += failure + "\n";
    EXPECT_EQ(text, "");
    EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    // The quit ended the run from the game: the menu did not come again.
    const std::vector<std::string>& events = headless.Trace().Events;
    std::size_t lastGame = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i] == std::string("hidden ") + kGame) lastGame = i;
    for (std::size_t i = lastGame; i < events.size(); ++i)
        EXPECT_NE(events[i], "open " + std::string(test::kMainMenuPath)) << headless.Trace().Text();
}

// The window-mode switch of the menu works in a level too, while a lesson holds the keyboard and over a popup.
TEST_F(TutorialPopupsTest, AltEnterSwitchesTheWindowModeInALevelAsInTheMenu) {
    std::vector<bool> modes;
    const auto switchTwice = [this, &modes] {
        for (int i = 0; i < 2; ++i) {
            headless.PressKeys({vux::KeyCodeAlt, vux::KeyCodeEnterMain});
            modes.push_back(FullScreen());
        }
    };
    PlayAsANewPlayer(L"Ann");
    headless.Then({"a lesson that holds the keyboard", [this] { return LessonRuns(); },
                   [this, switchTwice] {
                       ASSERT_EQ(headless.Context()->GetWindow().GetKeyboardInput().GetExclusiveReceiver(),
                                 &Guard().GetKeyboardBlock());
                       switchTwice();
                       ClickTheMenuButton();
                   },
                   60 * 60});
    headless.WhenActive(test::kPauseMenuPath, [this, switchTwice] {
        switchTwice();
        headless.Answer(test::kPauseMenuPath, ModalResult(L"Exit"));
        headless.Answer(kLeave, ModalResult(L"Menu"));
    });
    headless.WhenActive(test::kMainMenuPath, [this, switchTwice] {
        switchTwice();
        headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    });
    RunTheGame();
    EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    EXPECT_EQ(modes, (std::vector<bool>{true, false, true, false, true, false})) << "lesson, pause menu, menu";
}

} // namespace
} // namespace Tidewell
