// Level 1 of the default game played end to end in the headless program: the simulation's greedy player decides,
// every building is placed with the mouse on the city screen, and the game moves on to level 2.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Conversions.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/ClickPlacer.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/engine/ProgramStart.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "runtime/testing/ProgramFixture.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

// The platform's frame: the game time the player's clock advances by each frame.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// A level ends at the latest a little after its year of 600 s. Level 1 is played at the real pace (about 390 s of
// game time): the city clock's speed would move only the calendar, not the character, and change the balance.
constexpr int kLevelFrameBudget = 720 * 60;

using PlayedLevelTest = test::ProductProgramTest;

TEST_F(PlayedLevelTest, TheGreedyPlayerSolvesLevelOneWithEveryBuildingPlacedByClicks) {
    // A year of frames: the renderer counts the draws rather than keeping them.
    headless.QuietRendering = true;
    // From the first start: play, a new player's name, the story.
    PlayAsANewPlayer(L"Ann");
    SkipTheTutorial();

    // The greedy player looks at the running city each frame; what it builds
    // goes through the mouse, the rest (colours, services, upgrades) straight
    // to the model, as there is no screen for them yet.
    CityCore::sim::GreedyPolicy policy;
    std::unique_ptr<test::ClickPlacer> placer;
    std::unique_ptr<CityCore::sim::SimDriver> driver;
    int startLevel = 0;
    headless.WhenActive(test::kGamePath, [&] {
        CityCore::PlayCity& city = *game->GetMainGame();
        startLevel = city.GetLevelIndex();
        placer = std::make_unique<test::ClickPlacer>(headless, game->GetGameScreen()->GetCityScreen());
        driver = std::make_unique<CityCore::sim::SimDriver>(policy, city, kFrameSeconds);
        driver->SetBuildOrder([&](const vux::RefCounterPtr<CityCore::BuildingInfo>& type, CityCore::IntPair cell) {
            return placer->Order(type, cell);
        });
        // The plots it picks are those the city screen accepts.
        driver->GetOracle().SetStreetInFrontRequired(true);
    });

    struct {
        bool over = false;
        bool solved = false;
        bool todosDone = false;
        bool ledgerBalanced = false;
        int frames = 0;
        float seconds = 0;
    } level1;
    const auto start = std::chrono::steady_clock::now();
    headless.Then({"until level 1 is over",
                   [&] {
                       ++level1.frames;
                       if (!placer->GetFailure().empty()) return true;
                       if (placer->IsBusy()) return !placer->Step();
                       // The game screen hears of the level's end first and opens its popups at once.
                       if (driver->IsLevelOver() || game->GetMainGame()->IsLevelEndHandled()) return true;
                       driver->Follow(kFrameSeconds);
                       return false;
                   },
                   [&] {
                       CityCore::PlayCity& city = *game->GetMainGame();
                       level1.over = driver->IsLevelOver() || city.IsLevelEndHandled();
                       level1.solved = city.GetLevel()->IsSolved();
                       level1.todosDone = driver->AreTodosDone();
                       level1.ledgerBalanced = driver->IsLedgerBalanced();
                       level1.seconds = driver->GetLevelTime();
                       // The player stops here; the level-end popups are answered.
                       driver.reset();
                       if (level1.solved) {
                           headless.Answer(test::GameExitScript::kFirework, ModalResult(vux::ModalAccepted, L""));
                           headless.Answer(test::GameExitScript::kSolved, ModalResult(L"Next"));
                       } else {
                           headless.Answer(test::GameExitScript::kLost, ModalResult(L"Menu"));
                           headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                       }
                   },
                   kLevelFrameBudget});

    int nextLevel = 0;
    bool nextLevelStarted = false;
    headless.Then(
        {"until the next level is played",
         [&] { return !level1.solved || (exits.IsPlaying() && game->GetMainGame()->GetLevelIndex() != startLevel); },
         [&] {
             if (!level1.solved) return;
             nextLevel = game->GetMainGame()->GetLevelIndex();
             // Each level began with its start popup.
             nextLevelStarted = headless.Trace().Count("open project/Popups/LevelStartPopup") == 2;
             headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
             exits.Leave(GameScreenMenu);
         }});

    game = std::make_unique<TidewellGame>();
    {
        vux::GameEngine engine(headless.Platform());
        engine.Run(*game);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("level 1: %d frames, %.0f s of game time, %.1f s of wall time\n", level1.frames, level1.seconds, wall);
    RecordProperty("wall_seconds", std::to_string(wall));

    ASSERT_TRUE(placer) << "the game screen never opened:\n" << headless.Trace().Text();
    for (const std::string& line : placer->GetLog()) std::printf("placed %s\n", line.c_str());
    EXPECT_EQ(placer->GetFailure(), "");
    EXPECT_EQ(startLevel, 1);
    EXPECT_TRUE(level1.over) << "the level never ended";
    EXPECT_TRUE(level1.solved);
    EXPECT_TRUE(level1.todosDone) << "the player's own count of the to-dos";
    EXPECT_TRUE(level1.ledgerBalanced) << "no money moved unannounced";

    // Every building came from a click on its marker, and every click placed one.
    EXPECT_GT(placer->GetPlacements(), 0);
    EXPECT_EQ(placer->GetClicks(), placer->GetPlacements());
    EXPECT_EQ(placer->GetBuildTasks(), placer->GetPlacements());
    EXPECT_EQ(placer->GetUnclickedBuildTasks(), 0);

    EXPECT_EQ(nextLevel, startLevel + 1) << headless.Trace().Text();
    EXPECT_TRUE(nextLevelStarted);
    EXPECT_TRUE(Boxes.empty()) << vux::WideToUtf8(Boxes.front());
    placer.reset();
}

} // namespace
} // namespace Tidewell
