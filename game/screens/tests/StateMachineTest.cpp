// The game's states: every menu choice, play with its game selection, levels, decades and restarts, the faults
// mended on the way, and the window closing in any state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/TextTable.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/UserDataSandbox.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/GameScreen.h"
#include "game/screens/GameScreenFactory.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/popups/PauseMenuScreen.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/base/GlobalBalanceTracker.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/engine/ProgramStart.h"
#include "runtime/standard/HighScoresDescription.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "runtime/testing/ProgramFixture.h"
#include "screens/core/MessageDescription.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

// Layout paths not covered by the shared screen paths. The trace records them as "open <path>".
constexpr const char* kShortLoading = "project/Screens/ShortLoading";
constexpr const char* kTutorBalloon = "project/Screens/Tutor/Screens/Balloon";
constexpr const char* kTutorGuard = "project/Screens/Tutor/Screens/Guard";

// Counts the screens the state machine has built, through the seam.
class CountingFactory : public GameScreenFactory {
public:
    // Holds a reference to the test's counter, which must outlive the factory.
    explicit CountingFactory(int& built) : m_built(built) {}
    // Counts each build and then delegates, so the screens are the same as the game's own.
    vux::RefCounterPtr<GameScreen> CreateGameScreen(vux::ScreenManager& manager, CityCore::PlayCity& game,
                                                    vux::LoadProgress progress) override {
        ++m_built;
        return GameScreenFactory::CreateGameScreen(manager, game, std::move(progress));
    }

private:
    int& m_built;
};

class StateMachineTest : public test::ProductProgramTest {
protected:
    // With sound hardware, so that the music reaches the audio runtime's stand-in.
    StateMachineTest() : ProductProgramTest(true) {}

    // A player of our own, active, so that play needs no new-player popup.
    void MakePlayer(const std::wstring& name = L"Ann") {
        // Where the default data's configuration puts the players.
        vux::ApplicationDataStorage::Instance().SetLocation(L"Bayvane Team", L"Bayvane");
        vux::RefCounterPtr<vux::Player> player;
        vux::PlayerManager::Instance().CreatePlayer(name, player);
        vux::PlayerManager::Instance().SetActivePlayer(player);
    }

    // Runs the game under the engine until the answers run out; the level-started flag each time the game
    // screen opens is noted.
    void Run() {
        // The factory is handed to the game. The engine runs on the fixture's headless platform
        // until the scripted answers run out. Each message box collected in Boxes is then reported
        // as a failure.
        auto factory = std::make_unique<CountingFactory>(gameScreensBuilt);
        game = std::make_unique<TidewellGame>(std::move(factory));
        vux::GameEngine engine(headless.Platform());
        engine.Run(*game);
        for (const std::wstring& box : Boxes) ADD_FAILURE() << "message box: " << vux::WideToUtf8(box);
    }

    // Plays until the level-start popup is over, then leaves for the menu and quits.
    void LeaveForTheMenuAndQuit() {
        // On the first showing of the game screen it is left for the menu. The callback then
        // queues Exit for that menu.
        exits.Then(1, GameScreenMenu, [this] { headless.Answer(test::kMainMenuPath, ModalResult(L"Exit")); });
    }
    // A level began in the game screen: its start popup showed.
    int LevelStarts() const { return Count("open project/Popups/LevelStartPopup"); }

    // A saved game of the active player at the level, through the first year of the level's decade (whose state
    // it saves). A game that went past its first years has finished the tutorial.
    static void SaveGameAt(int level) {
        // For a level above 1, the decade's first level is (level - 1) / 10 * 10 + 1. Level 12
        // gives 11 and level 80 gives 71, while levels 3 and 10 give 1. The game first proceeds to
        // that start when it lies strictly between 1 and the level, then to the level itself. The
        // tutorial is marked over and no newspaper or start popup is due, so continuing goes
        // straight to play.
        CityCore::PlayCity city(false);
        if (level > 1) {
            const int decadeStart = (level - 1) / 10 * 10 + 1;
            if (decadeStart > 1 && decadeStart < level) city.ProceedToLevel(decadeStart);
            city.ProceedToLevel(level);
            city.GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
            city.GetLevel()->NewspaperDue = false;
            city.GetLevel()->StartPopupDue = false;
        }
        // Exit leaves the game. The tests then find it saved for the active player.
        city.Exit();
    }

    // A run of the game's own factory on another platform; `running` points at it while it runs.
    static void RunOn(vux::test::HeadlessPlatform& platform, TidewellGame** running = nullptr) {
        // `running` is reset to null before returning, because `state` is destroyed at the end of
        // this function.
        TidewellGame state;
        if (running != nullptr) *running = &state;
        vux::GameEngine engine(platform.Platform());
        engine.Run(state);
        if (running != nullptr) *running = nullptr;
    }

    // The high-scores screen has no result: the player leaves it with Escape.
    static void CloseHighScoresWithEscape(vux::test::HeadlessPlatform& platform) {
        platform.WhenActive("framework/Screens/HighScores", [&platform] { platform.KeyDown(vux::KeyCodeEscape); });
    }

    int Count(const std::string& event) const { return headless.Trace().Count(event); }

    // The active player's folder, and a file in it.
    static std::filesystem::path PlayerFolder() {
        // The folder of whichever player is active at the call.
        return vux::WideToUtf8(vux::GetPlayerFolder(*vux::PlayerManager::Instance().GetActivePlayer()));
    }
    static std::filesystem::path PlayerFile(const std::string& name) { return PlayerFolder() / name; }
    // The active player's saved game states (every file of her folder but her choices, "framework.dat"), with
    // their bytes.
    static std::map<std::string, std::string> SavedStates() {
        std::map<std::string, std::string> files;
        // directory_iterator throws when the folder is missing, so a game must have been saved
        // first.
        for (const auto& entry : std::filesystem::directory_iterator(PlayerFolder())) {
            const std::string name = entry.path().filename().string();
            if (name != "framework.dat") files[name] = vux::test::ReadFileBytes(entry.path());
        }
        return files;
    }

    // A click with the mouse on the popup's button once the popup is active; `before` runs first.
    static void ClickWhenActive(vux::test::HeadlessPlatform& platform, const char* layout, const wchar_t* name,
                                std::function<void()> before = {}) {
        // The lambda copies `layout`, `name` and `before`, but holds `platform` by reference, so
        // the platform must outlive the run.
        platform.WhenActive(layout, [&platform, layout, name, before] {
            if (before) before();
            auto* popup = dynamic_cast<vux::TScreen*>(platform.Trace().GetActive(layout));
            // The button is looked up recursively through the popup's nested objects, then clicked
            // at its centre in window coordinates.
            const auto button = vux::RequireTObjectRecursive<vux::TButton>(popup->GetTObjectList(), name);
            const vux::MousePoint point = test::CentreOf(*button, *platform.Context());
            platform.Click(point.X, point.Y, vux::MouseButtonLeft);
        });
    }

    // Each start of the main theme counts +1 and each stop -1. A balance of 0 means every start
    // was followed by a stop.
    int MusicBalance() const {
        int balance = 0;
        for (const std::string& call : vux::test::FakeTavoApi::Calls()) {
            if (call == "TavoEvent music_main") ++balance;
            if (call == "TavoEvent music_main_stop") --balance;
        }
        return balance;
    }

    int gameScreensBuilt = 0;
};

// One run takes every choice in turn: each leads to its state, and the menu that comes back takes the next.
TEST_F(StateMachineTest, MenuChoicesLeadToTheirStatesAndBackToTheMenu) {
    // "Nothing" opens no screen, but the menu still consumes its answer and shows again.
    const struct {
        const wchar_t* control;
        const char* shown;
    } cases[] = {
        {L"HighScores", "open framework/Screens/HighScores"},
        {L"Settings", "open framework/Popups/Settings"},
        {L"Credits", "open framework/Screens/Credits"},
        {L"Instructions", "open framework/Screens/Instructions"},
        {L"Nothing", nullptr},
    };
    vux::test::HeadlessPlatform platform;
    // As counted in ExitOrCancelInTheMenuQuits, this answers the intro, the language and the
    // no-sound warning.
    AnswerTheFirstStart(platform);
    std::vector<std::string> menuAnswers;
    for (const auto& c : cases) {
        // Answers for one path are used in the order they are queued, one per showing of the menu.
        platform.Answer(test::kMainMenuPath, ModalResult(c.control));
        menuAnswers.push_back(std::string(test::kMainMenuPath) + " " + vux::WideToUtf8(c.control));
    }
    CloseHighScoresWithEscape(platform);
    platform.Answer("framework/Popups/Settings", ModalResult());
    platform.Answer("framework/Screens/Credits", ModalResult());
    platform.Answer("framework/Screens/Instructions", ModalResult());
    platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    menuAnswers.push_back(std::string(test::kMainMenuPath) + " Exit");
    RunOn(platform);
    const std::string trace = platform.Trace().Text();
    std::vector<std::string> menuAnswered;
    // Answered entries read "<path> <control>", so the prefix test keeps only the menu's answers.
    for (const std::string& answer : platform.Answered)
        if (answer.rfind(test::kMainMenuPath, 0) == 0) menuAnswered.push_back(answer);
    EXPECT_EQ(menuAnswered, menuAnswers) << "the menu came back after each choice\n" << trace;
    // Each search starts where the previous screen was found, so the screens must open in the
    // order of the choices.
    std::size_t after = 0;
    for (const auto& c : cases) {
        if (c.shown == nullptr) continue;
        const std::size_t at = trace.find(c.shown, after);
        EXPECT_NE(at, std::string::npos) << c.shown << " after the choices before it\n" << trace;
        if (at != std::string::npos) after = at;
    }
    EXPECT_EQ(platform.Answered.back(), std::string(test::kMainMenuPath) + " Exit") << trace;
}

// The menu's buttons clicked with the mouse as a person does, once the board has slid in: a click during the
// intro only speeds it up.
TEST_F(StateMachineTest, MenuButtonsClickedWithTheMouseLeadToTheirStates) {
    // Play opens the story because this player has no saved game. Exit opens nothing and ends the
    // run by itself.
    const struct {
        const wchar_t* button;
        const char* shown;
    } cases[] = {
        {L"Play", test::kStoryIntroPath},
        {L"DemolishMode", "project/Screens/DemolishMode/Demolish"},
        {L"HighScores", "framework/Screens/HighScores"},
        {L"Settings", "framework/Popups/Settings"},
        {L"Credits", "framework/Screens/Credits"},
        {L"Instructions", "framework/Screens/Instructions"},
        {L"Exit", nullptr},
    };
    MakePlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(vux::WideToUtf8(c.button));
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        // This first click, aimed at the caption during the slide, must not choose anything.
        platform.WhenActive(test::kMainMenuPath, [&platform] {
            auto* menu = dynamic_cast<MainMenuScreen*>(platform.Trace().GetActive(test::kMainMenuPath));
            const vux::MousePoint sky = test::CentreOf(menu->GetMenuCaption(), *platform.Context());
            platform.Click(sky.X, sky.Y, vux::MouseButtonLeft);
        });
        // The button is clicked only once the slide is over. The last number is the limit the step
        // may wait.
        platform.Then({"until the menu's board is in place",
                       [&platform] {
                           auto* menu = dynamic_cast<MainMenuScreen*>(platform.Trace().GetActive(test::kMainMenuPath));
                           return menu != nullptr && menu->IsSlideOver();
                       },
                       [&platform, &c] {
                           auto* menu = dynamic_cast<MainMenuScreen*>(platform.Trace().GetActive(test::kMainMenuPath));
                           const auto button =
                               vux::RequireTObjectRecursive<vux::TButton>(menu->GetTObjectList(), c.button);
                           const vux::MousePoint point = test::CentreOf(*button, *platform.Context());
                           platform.Click(point.X, point.Y, vux::MouseButtonLeft);
                       },
                       3000});
        // Opened is enough: the demolish screen of a first-decade game hands over to its message at once.
        if (c.shown != nullptr)
            platform.Then({std::string("until ") + c.shown + " opens",
                           [&platform, &c] { return platform.Trace().Count("open " + std::string(c.shown)) > 0; },
                           [&platform] { platform.CloseWindow(); }, 600});
        RunOn(platform);
        EXPECT_TRUE(platform.ScriptDone()) << platform.Trace().Text();
        const std::string trace = platform.Trace().Text();
        // The menu must be hidden before the chosen screen opens, and open only once, so the early
        // click picked nothing.
        const std::size_t closed = trace.find("hidden " + std::string(test::kMainMenuPath));
        EXPECT_NE(closed, std::string::npos) << trace;
        if (c.shown != nullptr) {
            EXPECT_GT(trace.find("open " + std::string(c.shown)), closed) << trace;
        }
        EXPECT_EQ(platform.Trace().Count("open " + std::string(test::kMainMenuPath)), 1)
            << "one visit to the menu: " << trace;
    }
}

TEST_F(StateMachineTest, ExitOrCancelInTheMenuQuits) {
    // An empty ModalResult is the cancelled menu.
    for (const ModalResult& result : {ModalResult(L"Exit"), ModalResult()}) {
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        platform.Answer(test::kMainMenuPath, result);
        RunOn(platform);
        // Only the four answers listed below were used, so nothing else was asked before the run
        // ended.
        EXPECT_EQ(platform.Answered.size(), 4u)
            << "the intro, the language, the warning of a run without sound, the menu";
    }
}

TEST_F(StateMachineTest, PlayWithoutASavedGameTellsTheStoryAndStartsTheLevel) {
    MakePlayer();
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kStoryIntroPath, ModalResult());
    LeaveForTheMenuAndQuit();
    Run();
    EXPECT_EQ(LevelStarts(), 1);
    EXPECT_EQ(Count("open " + std::string(test::kSelectGamePath)), 0) << "no saved game, no selection";
    EXPECT_TRUE(CityCore::PlayCity::HasSavedGame()) << "leaving play saves the game";
    // The counting factory built exactly one game screen.
    EXPECT_EQ(gameScreensBuilt, 1);
    EXPECT_GE(std::count(vux::test::FakeTavoApi::Calls().begin(), vux::test::FakeTavoApi::Calls().end(),
                         "TavoEvent music_main"),
              2)
        << "the theme plays in the menu, stops for play and plays again after it";
    EXPECT_EQ(MusicBalance(), 0);
}

TEST_F(StateMachineTest, ContinuingASavedGameTellsNoStoryAndStartsNoLevel) {
    MakePlayer();
    // A save at level 1 with no start popup or newspaper due.
    SaveGameAt(1);
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    LeaveForTheMenuAndQuit();
    Run();
    // Continuing a saved game shows no level start popup.
    EXPECT_EQ(LevelStarts(), 0);
    EXPECT_EQ(Count("open " + std::string(test::kStoryIntroPath)), 0);
}

// Two program runs: the first starts a new game and leaves it for the menu; the second continues that game where it
// was left, with its money, and tells no story.
TEST_F(StateMachineTest, ASecondRunContinuesTheGameTheFirstLeft) {
    MakePlayer(L"Twice");
    // The balance set while leaving the first run, to compare with what the second run loads.
    std::int64_t balanceLeft = 0;
    {
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
        platform.Answer(test::kStoryIntroPath, ModalResult());
        TidewellGame* running = nullptr;
        test::GameExitScript leave(platform, [&running] { return running; });
        leave.Then(1, GameScreenMenu, [&running, &balanceLeft] {
            // The money is changed just before leaving, so the save on leaving must carry it.
            running->GetMainGame()->GetBankAccount()->SetBalance(4321, nullptr);
            balanceLeft = running->GetMainGame()->GetBankAccount()->GetBalance();
        });
        platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
        RunOn(platform, &running);
        ASSERT_TRUE(platform.ScriptDone()) << platform.Trace().Text();
    }
    ASSERT_TRUE(CityCore::PlayCity::HasSavedGame());
    vux::test::HeadlessPlatform platform;
    AnswerTheFirstStart(platform);
    platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    platform.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    int level = 0;
    std::int64_t balance = 0;
    TidewellGame* running = nullptr;
    test::GameExitScript leave(platform, [&running] { return running; });
    leave.Then(1, GameScreenMenu, [&running, &level, &balance] {
        level = running->GetMainGame()->GetLevelIndex();
        balance = running->GetMainGame()->GetBankAccount()->GetBalance();
    });
    platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    RunOn(platform, &running);
    ASSERT_TRUE(platform.ScriptDone()) << platform.Trace().Text();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(balanceLeft, 4321);
    EXPECT_EQ(balance, balanceLeft);
    EXPECT_EQ(platform.Trace().Count("open " + std::string(test::kStoryIntroPath)), 0);
    // This time the saved game is offered through the selection instead of the story.
    EXPECT_EQ(platform.Trace().Count("open " + std::string(test::kSelectGamePath)), 1) << "the saved game is offered";
}

// The won year left by the "solved" popup's Menu: Play and Continue start the next year with its start popup, on
// the money the won year left (its tax taken once), in this run and in the next.
TEST_F(StateMachineTest, TheMenuFromTheSolvedPopupThenContinueStartsTheNextLevel) {
    MakePlayer();
    // Saved at level 2, so winning leads to level 3.
    SaveGameAt(2);
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    std::int64_t booked = 0;
    // Winning the level: the "solved" popup is answered with Menu, before the script's own Next.
    exits.Then(1, GameScreenNextLevel, [this] {
        headless.Answer(test::GameExitScript::kSolved, ModalResult(L"Menu"));
        headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
        headless.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    });
    int level = 0;
    int year = 0;
    bool solved = true;
    // On the second showing of the game screen, the state of the continued game is recorded before
    // leaving.
    exits.Then(2, GameScreenMenu, [this, &level, &year, &solved, &booked] {
        const CityCore::PlayCity& city = *game->GetMainGame();
        level = city.GetLevelIndex();
        year = city.GetClock()->GetYear();
        solved = city.GetLevel()->LevelSolved;
        booked = city.GetBankAccount()->GetBalance();
        headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    });
    Run();
    ASSERT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    EXPECT_EQ(level, 3);
    EXPECT_EQ(year, 1922);
    EXPECT_FALSE(solved);
    EXPECT_EQ(LevelStarts(), 1) << "the next year's start popup";
    // The run's game is released before a new PlayCity reads the saved state.
    game.reset();
    CityCore::PlayCity next(false);
    EXPECT_EQ(next.GetLevelIndex(), 3);
    // The reloaded game has the same money as the running one, so the tax is not taken a second
    // time on loading.
    EXPECT_EQ(next.GetBankAccount()->GetBalance(), booked);
}

// A decade's last year won and left by its "solved" popup's Menu: Continue opens the next decade with its
// newspaper, as Next does; any other won year's Menu opens none.
TEST_F(StateMachineTest, TheMenuFromADecadesLastSolvedPopupThenContinueOpensTheNewspaper) {
    // A separate player for each case keeps the two saves apart. Winning 10 ends a decade and
    // winning 9 does not.
    for (const int won : {10, 9}) {
        SCOPED_TRACE(won);
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        MakePlayer(L"Level " + std::to_wstring(won));
        SaveGameAt(won);
        platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
        platform.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
        TidewellGame* running = nullptr;
        test::GameExitScript leave(platform, [&running] { return running; });
        // The answers for the second visit are queued once the level is won, in the order the
        // screens come.
        leave.Then(1, GameScreenNextLevel, [&platform] {
            platform.Answer(test::GameExitScript::kSolved, ModalResult(L"Menu"));
            platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
            platform.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
            platform.Answer(test::kNewspaperPath, ModalResult());
        });
        int level = 0;
        leave.Then(2, GameScreenMenu, [&platform, &running, &level] {
            level = running->GetMainGame()->GetLevelIndex();
            platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
        });
        RunOn(platform, &running);
        ASSERT_TRUE(platform.ScriptDone()) << platform.Trace().Text();
        EXPECT_EQ(level, won + 1);
        const std::string trace = platform.Trace().Text();
        EXPECT_EQ(trace.find("open " + std::string(test::kNewspaperPath)) != std::string::npos, won == 10) << trace;
    }
}

TEST_F(StateMachineTest, QuitFromTheGameEndsTheProgramWithoutTheMenu) {
    MakePlayer();
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kStoryIntroPath, ModalResult());
    // Quitting from play must not show the menu again.
    exits.Then(1, GameScreenQuit);
    Run();
    // The menu opened only once, at the start.
    EXPECT_EQ(Count("open " + std::string(test::kMainMenuPath)), 1) << headless.Trace().Text();
    EXPECT_EQ(MusicBalance(), 0);
}

// Decade 1 resumes at level 1 without a newspaper. Decade 2 starts at level 11 with one.
TEST_F(StateMachineTest, ADecadeChosenAfterTheFirstOpensWithTheNewspaper) {
    for (int decade : {1, 2}) {
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        MakePlayer(L"Decade " + std::to_wstring(decade));
        // Decades 1 and 2 reached.
        SaveGameAt(12);
        platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
        platform.Answer(test::kSelectGamePath, ModalResult(L"Decade" + std::to_wstring(decade)));
        platform.Answer(test::kNewspaperPath, ModalResult());
        TidewellGame* running = nullptr;
        test::GameExitScript leave(platform, [&running] { return running; });
        int level = 0;
        leave.Then(1, GameScreenMenu, [&running, &level] { level = running->GetMainGame()->GetLevelIndex(); });
        platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
        RunOn(platform, &running);
        const std::string trace = platform.Trace().Text();
        EXPECT_EQ(trace.find("open " + std::string(test::kNewspaperPath)) != std::string::npos, decade > 1) << trace;
        EXPECT_EQ(level, decade == 1 ? 1 : 11);
    }
}

// A decade not reached yet, its button drawn depressed: clicked, or named by a driver that closes the selection
// with it, it starts nothing and deletes nothing, and no newspaper shows.
TEST_F(StateMachineTest, ADecadeNotReachedStartsNothingAndLosesNothing) {
    // Two ways of naming the same unreached decade. Both must leave the saved states, the level
    // and the screens untouched.
    for (const bool clicked : {true, false}) {
        SCOPED_TRACE(clicked ? "its button clicked" : "named by a driver");
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        MakePlayer(clicked ? L"Clicker" : L"Driver");
        // Decades 1 and 2 reached, the game in the second.
        SaveGameAt(12);
        // The saved files before the attempt, compared byte for byte at the end.
        const std::map<std::string, std::string> before = SavedStates();
        platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
        bool stayed = false;
        if (clicked) {
            // The message popup that the Decade button brings up is answered Yes in advance,
            // before the button is clicked.
            ClickWhenActive(platform, test::kSelectGamePath, L"Decade", [&platform] {
                platform.Answer(test::kMessagePopupPath, ModalResult(vux::MessageResultYes, std::wstring()));
            });
            // Decade4 is beyond the two decades reached, so its click must leave the decade popup
            // open.
            ClickWhenActive(platform, test::kLoadDecadePath, L"Decade4");
            // Checked 30 frames after the click, so the popup had time to close if it would.
            platform.AfterFrames(30,
                                 [&platform, &stayed] { stayed = platform.Trace().IsActive(test::kLoadDecadePath); });
            ClickWhenActive(platform, test::kLoadDecadePath, L"Close");
            // Escape leaves the selection for the menu.
            platform.WhenActive(test::kSelectGamePath, [&platform] { platform.PressKey(vux::KeyCodeEscape); });
        } else {
            platform.Answer(test::kSelectGamePath, ModalResult(L"Decade4"));
        }
        TidewellGame* running = nullptr;
        int level = 0;
        const std::string menu = test::kMainMenuPath;
        platform.Then({"back at the menu",
                       [&platform, menu] {
                           // The menu is shown a second time once the selection has closed.
                           return platform.Trace().Count("shown " + menu) >= 2 && platform.Trace().IsActive(menu);
                       },
                       [&platform, &running, &level] {
                           level = running->GetMainGame()->GetLevelIndex();
                           platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                       }});
        RunOn(platform, &running);
        const std::string trace = platform.Trace().Text();
        ASSERT_TRUE(platform.ScriptDone()) << trace;
        if (clicked) {
            EXPECT_TRUE(stayed) << "the decade popup stays up";
        }
        EXPECT_EQ(before, SavedStates());
        EXPECT_EQ(level, 12);
        EXPECT_EQ(trace.find("open " + std::string(test::kNewspaperPath)), std::string::npos) << trace;
        EXPECT_EQ(trace.find("open " + std::string(test::kGamePath)), std::string::npos) << trace;
    }
}

// A player made and never played (her new game's first states, no game saved): on the next start her first Play
// takes the first Play's way, the story and the first year, and no damaged game is reported.
TEST_F(StateMachineTest, APlayerMadeAndNeverPlayedTakesTheFirstPlaysWayOnTheNextStart) {
    // The first run makes the player's first states and leaves from the menu without a saved game.
    MakePlayer(L"Newcomer");
    {
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
        RunOn(platform);
    }
    ASSERT_FALSE(CityCore::PlayCity::HasSavedGame());
    vux::test::LogRecorder log;
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kStoryIntroPath, ModalResult());
    LeaveForTheMenuAndQuit();
    Run();
    // No damaged game is logged for a player who never played.
    EXPECT_FALSE(log.Contains("No saved game")) << "no damaged game";
    EXPECT_EQ(Count("open " + std::string(test::kSelectGamePath)), 0) << "no \"Which game?\"";
    EXPECT_EQ(Count("open " + std::string(test::kStoryIntroPath)), 1);
    EXPECT_EQ(LevelStarts(), 1);
    // The new game starts at the first level.
    EXPECT_EQ(game->GetMainGame()->GetLevelIndex(), 1);
}

// "Leave the town? Your town is saved.": the game is saved as the question opens, so a program ended with it up
// comes back to the town as it stood.
TEST_F(StateMachineTest, TheLeaveQuestionHoldsTheTownSavedAsItStands) {
    MakePlayer();
    SaveGameAt(3);
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    // Exit in the pause menu opens the leave question.
    headless.Answer(test::GameExitScript::kPause, ModalResult(L"Exit"));
    std::int64_t balance = 0;
    float date = 0.0f;
    std::string onDisk;
    std::wstring question;
    // The step waits for more than 2.0 of year time, so the saved date is not zero. It then sets a
    // known balance and opens the pause menu with Escape.
    headless.Then({"playing a while",
                   [this] { return exits.IsPlaying() && game->GetMainGame()->GetClock()->GetYearTime() > 2.0f; },
                   [this] {
                       game->GetMainGame()->GetBankAccount()->SetBalance(4321, nullptr);
                       headless.PressKey(vux::KeyCodeEscape);
                   }});
    headless.WhenActive(test::GameExitScript::kGameExit, [&] {
        const CityCore::PlayCity& city = *game->GetMainGame();
        balance = city.GetBankAccount()->GetBalance();
        date = city.GetClock()->GetYearTime();
        // game.dat is read the moment the question opens, before Menu saves again.
        onDisk = vux::test::ReadFileBytes(PlayerFile("game.dat"));
        auto* popup = dynamic_cast<vux::TScreen*>(headless.Trace().GetActive(test::GameExitScript::kGameExit));
        question = vux::RequireTObject<vux::TText>(popup->GetTObjectList(), L"Question")->GetText()->GetText();
        headless.Answer(test::GameExitScript::kGameExit, ModalResult(L"Menu"));
        headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    });
    Run();
    ASSERT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    EXPECT_EQ(question, vux::GetProjectText(L"Popups/GameExit/Question"));
    EXPECT_GT(date, 0.0f);
    // The program ended with the question up: what is on the disk then comes back.
    game.reset();
    // Leaving by Menu saved again. Writing the earlier bytes back stands for a program that ended
    // with the question up.
    vux::test::WriteFileBytes(PlayerFile("game.dat"), onDisk);
    CityCore::PlayCity next(false);
    EXPECT_EQ(next.GetBankAccount()->GetBalance(), balance);
    EXPECT_EQ(next.GetClock()->GetYearTime(), date);
}

TEST_F(StateMachineTest, NextLevelIntoANewDecadeShowsShortLoadingThenTheNewspaper) {
    MakePlayer();
    // Saved at the decade's last year, so the first Next crosses into the next decade and the
    // second does not.
    SaveGameAt(10);
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    exits.Then(1, GameScreenNextLevel);
    headless.Answer(test::kNewspaperPath, ModalResult());
    exits.Then(2, GameScreenNextLevel);
    exits.Then(3, GameScreenMenu);
    headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    Run();
    EXPECT_EQ(game->GetMainGame()->GetLevelIndex(), 12);
    // Of the two Nexts, only the one crossing decades shows the newspaper.
    EXPECT_EQ(Count("open " + std::string(test::kNewspaperPath)), 1) << "from 10 to 11 only";
    EXPECT_GE(Count("open " + std::string(kShortLoading)), 1);
    const std::vector<std::string>& calls = vux::test::FakeTavoApi::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TavoEvent music_decade_2"), calls.end())
        << "the second decade's music";
}

TEST_F(StateMachineTest, RestartLevelRestartsAndStartsTheLevel) {
    MakePlayer();
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kStoryIntroPath, ModalResult());
    // The money is changed just before the restart, so a restarted level must not keep it.
    exits.Then(1, GameScreenRestartLevel, [&] { game->GetMainGame()->GetBankAccount()->SetBalance(123, nullptr); });
    exits.Then(2, GameScreenMenu, [&] { headless.Answer(test::kMainMenuPath, ModalResult(L"Exit")); });
    Run();
    EXPECT_EQ(LevelStarts(), 2) << "the restarted level begins again";
    // The restarted level does not keep the 123 set before it.
    EXPECT_NE(game->GetMainGame()->GetBankAccount()->GetBalance(), 123);
}

// A restart shows short loading, so its presence tells whether the answer restarted the level.
TEST_F(StateMachineTest, OnlyYesToTheQuestionRestartsTheLevel) {
    const struct {
        ModalResult answer;
        bool restarts;
    } cases[] = {
        {ModalResult(vux::MessageResultYes, std::wstring()), true},
        {ModalResult(vux::MessageResultNo, std::wstring()), false},
        {ModalResult(vux::MessageResultCancel, std::wstring()), false},
    };
    for (const auto& c : cases) {
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        // The answer code in the name gives each case its own player and saves.
        MakePlayer(L"Asked " + std::to_wstring(c.answer.Code));
        platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
        platform.Answer(test::kStoryIntroPath, ModalResult());
        TidewellGame* running = nullptr;
        test::GameExitScript leave(platform, [&running] { return running; });
        platform.Then({"playing", [&] { return leave.IsPlaying(); }, [&] { platform.PressKey(vux::KeyCodeEscape); }});
        platform.WhenActive(test::GameExitScript::kPause, [&] {
            // The question runs inside the button's handler: its answer must be waiting already.
            platform.Answer("framework/Popups/Message", c.answer);
            auto& menu = dynamic_cast<PauseMenuScreen&>(*platform.Trace().GetActive(test::GameExitScript::kPause));
            vux::RefCounterPtr<vux::TButton> restart;
            ASSERT_TRUE(vux::FindTObject(menu.GetTObjectList(), L"RestartLevel", restart));
            menu.Click(restart.Get());
        });
        // A restart shows the game screen a second time. Any other answer returns to the same
        // showing.
        platform.Then({"back in play", [&] { return leave.Showings() == (c.restarts ? 2 : 1) && leave.IsPlaying(); },
                       [&] {
                           platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                           leave.Leave(GameScreenMenu);
                       }});
        RunOn(platform, &running);
        const int shortLoadings = platform.Trace().Count("open " + std::string(kShortLoading));
        EXPECT_EQ(shortLoadings > 0, c.restarts) << "answer " << c.answer.Code << "\n" << platform.Trace().Text();
    }
}

TEST_F(StateMachineTest, SolvingTheLastLevelAddsTheWholeBalanceToTheHighScores) {
    MakePlayer(L"Fortune");
    // A save at the last level, so winning it ends the game.
    SaveGameAt(80);
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    exits.Then(1, GameScreenNextLevel, [&] {
        // A balance far beyond 32 bits, kept through the end of the game to the high scores.
        game->GetMainGame()->GetBankAccount()->SetBalance(30000000000LL, nullptr);
        headless.Answer(test::kStoryOutroPath, ModalResult());
        // The high-scores screen is closed with Escape because it has no result.
        CloseHighScoresWithEscape(headless);
        headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    });
    Run();
    vux::RefCounterPtr<vux::HighScoresTable> table;
    vux::HighScoresDescription(L"framework/Screens/HighScores").CreateTable(table);
    ASSERT_GE(table->GetRecordCount(), 1u);
    // The player's name heads the table.
    EXPECT_EQ(table->GetRecords()[0].PlayerName, L"Fortune");
    // After the bonus and tax of the level end; beyond 32 bits either way.
    EXPECT_EQ(table->GetRecords()[0].Values.at(0), game->GetMainGame()->GetBankAccount()->GetBalance());
    EXPECT_GT(table->GetRecords()[0].Values.at(0), 4294967296LL);
}

TEST_F(StateMachineTest, PlayWithOnlyTheDefaultPlayerAsksForANameAndCancelLeavesToTheMenu) {
    // The empty result is the cancelled new-player popup.
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.Answer("framework/Popups/NewPlayer", ModalResult());
    headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    Run();
    EXPECT_EQ(Count("open framework/Popups/NewPlayer"), 1) << headless.Trace().Text();
    EXPECT_EQ(Count("open " + std::string(test::kGamePath)), 0);
    // Cancelling creates no player, so the default one stays active.
    EXPECT_TRUE(vux::PlayerManager::Instance().GetActivePlayer()->IsDefault());
}

TEST_F(StateMachineTest, ANameTypedForTheNewPlayerLeadsThroughShortLoadingAndTheStoryIntoTheLevel) {
    bool cancelShown = false;
    headless.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    headless.WhenActive("framework/Popups/NewPlayer", [&] {
        auto& popup = dynamic_cast<vux::NewPlayerScreen&>(*headless.Trace().GetActive("framework/Popups/NewPlayer"));
        // Read while the popup is open, so the test can check Cancel is offered.
        cancelShown = popup.IsCancelAllowed();
        headless.Type(L"Ann");
        // Enter confirms the typed name.
        headless.PressKey(vux::KeyCodeEnterMain);
    });
    headless.Answer(test::kStoryIntroPath, ModalResult());
    LeaveForTheMenuAndQuit();
    Run();
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(LevelStarts(), 1);
    EXPECT_EQ(vux::PlayerManager::Instance().GetActivePlayer()->GetName(), L"Ann");
    const std::vector<std::string> opened = headless.Trace().Opened();
    const auto after = std::find(opened.begin(), opened.end(), "framework/Popups/NewPlayer");
    ASSERT_NE(after, opened.end());
    // The exact screens opened after the name, in order.
    EXPECT_EQ(std::vector<std::string>(after + 1, opened.end()),
              (std::vector<std::string>{kShortLoading, test::kStoryIntroPath, test::kGamePath, test::kTutorPanelPath,
                                        kTutorBalloon, "project/Popups/LevelStartPopup", kTutorGuard,
                                        test::GameExitScript::kPause,
                                        // The pause menu stops the tutorial's first lesson; the guard waits for a
                                        // frame without a popup to bring it back, and the leave popup comes first.
                                        kTutorGuard, test::GameExitScript::kGameExit, test::kMainMenuPath}));
}

TEST_F(StateMachineTest, AGameThatCannotBeLoadedIsKeptAsideAndANewOneStarts) {
    MakePlayer();
    const std::filesystem::path folder =
        std::filesystem::path(vux::WideToUtf8(vux::GetPlayerFolder(*vux::PlayerManager::Instance().GetActivePlayer())));
    std::filesystem::create_directories(folder);
    // The file cannot be read as a game, so loading it must fail.
    vux::test::WriteFileBytes(folder / "game.dat", "<game><Level>not a number</Level>");
    vux::test::LogRecorder log;
    // The message that tells the player is accepted.
    headless.Answer("framework/Popups/Message", ModalResult(vux::ModalAccepted, std::wstring()));
    headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    Run();
    EXPECT_TRUE(log.Contains("The saved game cannot be read: its file is damaged or cannot be opened."));
    // The list of answers must hold the message popup's answer, which shows the player was told.
    EXPECT_NE(std::find(headless.Answered.begin(), headless.Answered.end(), "framework/Popups/Message 1"),
              headless.Answered.end())
        << "the player is told";
    // The damaged file is kept beside the game under ".bad", with its bytes unchanged.
    EXPECT_EQ(vux::test::ReadFileBytes(folder / "game.dat.bad"), "<game><Level>not a number</Level>");
    // A new game starts at level 1 in place of the damaged one.
    EXPECT_EQ(game->GetMainGame()->GetLevelIndex(), 1);
}

TEST_F(StateMachineTest, DemolishModeRunsOnACopyOfTheGameAndComesBackToTheMenu) {
    MakePlayer();
    // A first-decade save, which the demolish mode cannot play.
    SaveGameAt(3);
    int demolishLevel = 0;
    headless.Answer(test::kMainMenuPath, ModalResult(L"DemolishMode"));
    // The first decade cannot play the mode: its message, over the demolish screen, closes it.
    headless.WhenActive("framework/Popups/Message", [&] {
        EXPECT_EQ(Count("open project/Screens/DemolishMode/Demolish"), 1);
        // Read while the message is up, so the copy is still there.
        demolishLevel = game->GetDemolishGame()->GetLevelIndex();
        headless.Answer("framework/Popups/Message", ModalResult(vux::ModalAccepted, std::wstring()));
        headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    });
    Run();
    EXPECT_EQ(demolishLevel, 3) << "the main game's state, copied";
    // Entering the mode counts once in the global tracker.
    EXPECT_EQ(CityCore::GlobalBalanceTracker::Get().demolishMode->Value, 1);
    EXPECT_GE(Count("open " + std::string(kShortLoading)), 1);
    EXPECT_EQ(MusicBalance(), 0);
}

TEST_F(StateMachineTest, AWindowClosedInAnyStateEndsTheRun) {
    // Each case opens one place through the menu and closes the window there.
    for (const char* where :
         {test::kMainMenuPath, test::kStoryIntroPath, test::kGamePath, "framework/Popups/Settings"}) {
        vux::test::HeadlessPlatform platform;
        AnswerTheFirstStart(platform);
        MakePlayer(L"Closer " + vux::Utf8ToWide(where));
        // Reaching each place takes a different menu answer: Settings for the popup, Play for the
        // story and the game.
        if (std::string(where) == "framework/Popups/Settings")
            platform.Answer(test::kMainMenuPath, ModalResult(L"Settings"));
        else if (std::string(where) != test::kMainMenuPath)
            platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
        // The game needs the story answered as well.
        if (std::string(where) == test::kGamePath) platform.Answer(test::kStoryIntroPath, ModalResult());
        platform.WhenActive(where, [&] { platform.CloseWindow(); });
        // The game's own factory, not the counting one.
        TidewellGame state;
        vux::GameEngine engine(platform.Platform());
        engine.Run(state);
        EXPECT_TRUE(platform.ScriptDone()) << where << "\n" << platform.Trace().Text();
        // After a run ended by closing the window, the engine holds no context.
        EXPECT_EQ(engine.GetContext(), nullptr);
    }
}

} // namespace
} // namespace Tidewell
