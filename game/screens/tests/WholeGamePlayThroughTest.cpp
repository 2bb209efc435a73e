// The default game played through the real program and its screens, headless, from the first start: the greedy
// player of the simulation decides and every order is given with the mouse and keyboard, level after level. The
// first decade runs up to the second decade's newspaper; the whole game runs to the outro and the high-score table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/ClickPlacer.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/GreedyClickPlayer.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/standard/HighScoresDescription.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

using Player = test::GreedyClickPlayer;

constexpr const wchar_t* kName = L"Ann";
// The game time of a frame while the levels are played: the step the model's simulation wins every level with, a
// quarter of a second, so that a year of the city takes 2400 frames.
constexpr double kPlayFrameSeconds = 0.25;
// A decade of years at that step, with room for the popups and the orders between them.
constexpr int kDecadeFrameBudget = 10 * 3000 + 6000;

class WholeGamePlayThroughTest : public test::ProductProgramTest {
protected:
    // Thousands of frames are drawn: the renderer counts them and keeps none.
    WholeGamePlayThroughTest() { headless.QuietRendering = true; }

    // Clicks the main menu's button once the menu's board has slid in.
    void ClickMenuButton(const wchar_t* name) {
        headless.Then({"the menu's board in place for " + vux::WideToUtf8(name),
                       [this] {
                           auto* menu = dynamic_cast<MainMenuScreen*>(headless.Trace().GetActive(test::kMainMenuPath));
                           return menu != nullptr && menu->IsSlideOver();
                       },
                       [this, name] { ClickButton(test::kMainMenuPath, name); }, 3000});
    }

    void ClickButton(const char* layout, const wchar_t* name) {
        auto* screen = dynamic_cast<vux::TScreen*>(headless.Trace().GetActive(layout));
        ASSERT_NE(screen, nullptr) << layout;
        const auto button = vux::RequireTObjectRecursive<vux::TButton>(screen->GetTObjectList(), name);
        const vux::MousePoint point = test::CentreOf(*button, *headless.Context());
        headless.Click(point.X, point.Y, vux::MouseButtonLeft);
    }

    // The first start as a person goes through it: "Play", a name for the new player, the story skipped with its
    // button, the tutorial skipped with the statistics panel's button; then the levels play at their quick step.
    void StartAsANewPlayer() {
        ClickMenuButton(L"Play");
        headless.WhenActive(test::kNewPlayerPath, [this] {
            headless.Type(kName);
            headless.PressKey(vux::KeyCodeEnterMain);
        });
        headless.WhenActive(test::kStoryIntroPath, [this] { ClickButton(test::kStoryIntroPath, L"Skip"); });
        SkipTheTutorial();
        headless.Then({"playing after the tutorial", [this] { return exits.IsPlaying(); },
                       [this] {
                           headless.SetFrameSeconds(playFrameSeconds);
                           player = std::make_unique<Player>(headless, *game);
                       },
                       1200});
    }

    // The click player plays a frame at a time until `over` holds.
    void PlayUntil(const std::string& what, std::function<bool()> over, int frameBudget) {
        headless.Then({what,
                       [this, over] {
                           if (over()) return true;
                           if (!player->GetProblems().empty()) {
                               // The rest of the script cannot follow: the run ends here.
                               headless.CloseWindow();
                               return true;
                           }
                           player->Play();
                           return false;
                       },
                       {},
                       frameBudget});
    }

    void RunTheGame() {
        const auto start = std::chrono::steady_clock::now();
        game = std::make_unique<TidewellGame>();
        {
            vux::GameEngine engine(headless.Platform());
            engine.Run(*game);
        }
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d frames, %.1f s of wall time\n", headless.Frames(), wallSeconds);
        RecordProperty("wall_seconds", std::to_string(wallSeconds));
        RecordProperty("frames", std::to_string(headless.Frames()));
    }

    // The run's findings that every length of play shares.
    void ExpectPlayedByClicks(int lastLevel) {
        ASSERT_TRUE(player) << "the game was never played:\n" << headless.Trace().Text();
        std::string problems;
        for (const std::string& line : player->GetProblems()) problems += line + "\n";
        EXPECT_EQ(problems, "");
        if (!problems.empty()) {
            // The end of the player's own account of the run.
            const std::vector<std::string>& log = player->GetLog();
            for (std::size_t i = log.size() > 200 ? log.size() - 200 : 0; i < log.size(); ++i)
                std::printf("%s\n", log[i].c_str());
        }
        EXPECT_TRUE(Boxes.empty()) << vux::WideToUtf8(Boxes.front());

        // Every level from the first to the last was solved, in order, each once.
        std::vector<int> solved;
        for (const Player::LevelRecord& record : player->GetLevels())
            if (record.solved) solved.push_back(record.level);
        std::vector<int> expected;
        for (int level = 1; level <= lastLevel; ++level) expected.push_back(level);
        EXPECT_EQ(solved, expected);
        EXPECT_EQ(player->GetLevels().size(), expected.size()) << "no level lost or seen twice";

        // The running game went on one level at a time, with the decade's code at each decade's first level, and
        // its saved game followed it.
        std::vector<int> codes;
        for (int level = 2; level <= std::min(lastLevel + 1, 80); ++level) codes.push_back(level % 10 == 1 ? 6 : 2);
        EXPECT_EQ(player->GetStateChanges(), codes);
        for (const auto& [running, saved] : player->GetSavedLevels()) EXPECT_EQ(saved, running);

        // Every kind of order a player gives by hand was given, and every building came from a click on its
        // marker.
        for (Player::OrderKind kind : {Player::OrderKind::Build, Player::OrderKind::Colour, Player::OrderKind::Service})
            EXPECT_GT(player->GetOrderCount(kind), 0) << static_cast<int>(kind);
        const test::ClickPlacer& placer = player->GetPlacer();
        EXPECT_EQ(placer.GetPlacements(), player->GetOrderCount(Player::OrderKind::Build));
        EXPECT_EQ(placer.GetClicks(), placer.GetPlacements());
        EXPECT_EQ(placer.GetUnclickedBuildTasks(), 0);
        std::printf(
            "orders by clicks: build %d, colour %d, service %d, paint %d, upgrade %d, demolish %d, landmark "
            "%d; %d dropped\n",
            player->GetOrderCount(Player::OrderKind::Build), player->GetOrderCount(Player::OrderKind::Colour),
            player->GetOrderCount(Player::OrderKind::Service), player->GetOrderCount(Player::OrderKind::Paint),
            player->GetOrderCount(Player::OrderKind::Upgrade), player->GetOrderCount(Player::OrderKind::Demolish),
            player->GetOrderCount(Player::OrderKind::DecadePart), player->GetDroppedOrders());
    }

    std::unique_ptr<Player> player;
    double wallSeconds = 0;
    double playFrameSeconds = kPlayFrameSeconds;
};

// The whole game at a frame step of its own: a coarser step gives the player fewer looks at the city per game day.
class WholeGameAtFrameStepTest : public WholeGamePlayThroughTest, public ::testing::WithParamInterface<double> {
protected:
    WholeGameAtFrameStepTest() { playFrameSeconds = GetParam(); }
};

TEST_F(WholeGamePlayThroughTest, TheFirstDecadeByClicksUpToTheSecondDecadesNewspaper) {
    StartAsANewPlayer();
    PlayUntil(
        "the first decade played",
        [this] {
            return headless.Trace().IsActive(test::kNewspaperPath) && game->GetMainGame()->GetLevelIndex() == 11;
        },
        kDecadeFrameBudget);
    headless.Then({"the newspaper read", {}, [this] { headless.PressKey(vux::KeyCodeEscape); }});
    headless.Then({"the second decade's first level", [this] { return exits.IsPlaying(); },
                   [this] {
                       headless.Answer(test::kMainMenuPath, vux::ModalResult(L"Exit"));
                       exits.Leave(GameScreenMenu);
                   },
                   1200});
    RunTheGame();
    EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    ExpectPlayedByClicks(10);
    EXPECT_EQ(headless.Trace().Count(std::string("open ") + test::kNewspaperPath), 1) << "the second decade's only";
    player.reset();
}

TEST_P(WholeGameAtFrameStepTest, TheWholeGameByClicksToTheOutroAndTheHighScores) {
    StartAsANewPlayer();
    std::int64_t balance = 0;
    int buildings = 0;
    PlayUntil(
        "the whole game played", [this] { return headless.Trace().IsActive(test::kHighScoresPath); },
        8 * kDecadeFrameBudget);
    headless.Then({"the high scores read", {}, [&] {
                       CityCore::PlayCity& city = *game->GetMainGame();
                       balance = city.GetBankAccount()->GetBalance();
                       buildings = city.GetCityModel()->GetBuildings()->GetCount();
                       headless.KeyDown(vux::KeyCodeEscape);
                       headless.KeyUp(vux::KeyCodeEscape);
                   }});
    ClickMenuButton(L"Exit");
    RunTheGame();
    EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    ExpectPlayedByClicks(80);
    EXPECT_EQ(headless.Trace().Count(std::string("open ") + test::kStoryOutroPath), 1);
    EXPECT_TRUE(game->GetMainGame()->IsWholeGameSolved());

    // The game's end is in the table under the new player's name: balance, buildings (expert points aside).
    vux::RefCounterPtr<vux::HighScoresTable> table;
    vux::HighScoresDescription(L"framework/Screens/HighScores").CreateTable(table);
    ASSERT_GE(table->GetRecordCount(), 1u);
    bool found = false;
    for (const auto& record : table->GetRecords()) {
        if (record.PlayerName != kName) continue;
        found = true;
        EXPECT_EQ(record.Values.at(0), balance);
        EXPECT_EQ(record.Values.at(1), buildings);
    }
    EXPECT_TRUE(found) << "no high score of the player";
    player.reset();
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, WholeGameAtFrameStepTest, ::testing::Values(0.25, 0.5),
                         [](const ::testing::TestParamInfo<double>& step) {
                             return step.param == 0.25 ? std::string("QuarterSecond") : std::string("HalfSecond");
                         });

} // namespace
} // namespace Tidewell
