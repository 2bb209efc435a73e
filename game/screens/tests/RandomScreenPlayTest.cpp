// Random clicks and keys through the real program run headless, from its first start or from a new player's play,
// with the side-path checks after every action: the model's invariants, the year's ledger, a clock that runs in play,
// and at the end of each run a popup that takes the mouse and a way back to the menu. A run that ends the program
// (its Exit, the leave question's Quit) is followed by the next start on the same per-user folder. Each run names the
// screens it must reach, so that its checks are known to have run there. Two short seeded runs go with every build;
// long runs of several seeds in the soak, some from the last level's year won, where the whole game ends. A seed, a
// start, a clock and a step count replay a run exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/screens/TidewellGame.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/RandomScreenPlayer.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/SidePathPlayer.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/testing/HeadlessPlatform.h"

// A namespace of its own: the test sources are compiled in batches.
namespace Tidewell::random_play {
namespace {

// The game time of a frame in random play: a year of the city passes in 12000 frames.
constexpr double kRandomFrameSeconds = 1.0 / 20.0;
// The quick clock of play: a year of the city passes in 600 frames, some eighty actions.
constexpr double kQuickFrameSeconds = 1.0;
// Frames an action takes at most: itself and the quiet frames after it.
constexpr int kFramesPerStep = 14;
// Starts of the program one run may make (each Exit ends one).
constexpr int kMostStarts = 40;

// Where the random play begins.
enum class Start {
    // The program's first start, at the intro.
    FirstStart,
    // A new player in the first level's play, the tutorial skipped (by a script, before the first random step).
    InPlay,
    // As InPlay, then taken to the last level by the level cheat and its goals met: the whole game won, its last
    // "Year solved!" about to come.
    LastYearWon,
};

struct RandomRun {
    Start start;
    std::uint32_t seed;
    int steps;
    // The layouts the run must have had on top (each at least once): what it reached, so that its checks ran there.
    std::vector<std::string> mustReach;
    double frameSeconds = kRandomFrameSeconds;
};

// For the names of failed runs.
void PrintTo(const RandomRun& run, std::ostream* out) {
    *out << (run.start == Start::InPlay        ? "in play"
             : run.start == Start::LastYearWon ? "last year won"
                                               : "first start")
         << ", seed " << run.seed << ", " << run.steps << " steps of " << run.frameSeconds << " s";
}

// What a run did and what its checks found.
struct RandomRunResult {
    // A line each; empty when nothing.
    std::string problems;
    int steps = 0;
    std::string lastActions;
    // The layouts of `mustReach` never on top, a line each; empty when all were.
    std::string notReached;
    // The records the high-score table holds after the run.
    std::size_t records = 0;
};

class RandomScreenPlayTest : public test::ProductProgramTest {
protected:
    RandomScreenPlayTest() { headless.QuietRendering = true; }

    RandomRunResult PlayRandomly(const RandomRun& run) {
        test::SidePathPlayer checks([this] { return game.get(); });
        test::RandomScreenPlayer player(headless, checks, run.seed);
        std::unique_ptr<vux::test::HeadlessPlatform> again;
        int starts = 0;
        while (player.GetSteps() < run.steps && starts < kMostStarts) {
            vux::test::HeadlessPlatform* platform = &headless;
            if (starts > 0) {
                again = std::make_unique<vux::test::HeadlessPlatform>();
                again->QuietRendering = true;
                AnswerTheFirstStart(*again);
                platform = again.get();
            }
            ++starts;
            checks.Use(*platform);
            player.Use(*platform);
            if (starts == 1 && run.start != Start::FirstStart) {
                PlayAsANewPlayer(L"Ann");
                SkipTheTutorial();
                headless.Then({"in play past the tutorial", [&checks] { return checks.IsPlaying(); },
                               [&headless = headless, &run] { headless.SetFrameSeconds(run.frameSeconds); }, 1800});
                if (run.start == Start::LastYearWon) WinTheLastYear(checks);
            } else {
                platform->SetFrameSeconds(run.frameSeconds);
            }
            // The end of the run: the popup on top takes the mouse, and Escape and Back lead to the menu.
            const std::string where = "random play, seed " + std::to_string(run.seed);
            checks.Repeat(
                "random play", (run.steps - player.GetSteps()) * kFramesPerStep + 100,
                [&]() -> test::SidePathPlayer::Turn {
                    test::SidePathPlayer::Turn turn = player.Next(run.steps);
                    if (turn.done) {
                        checks.CheckPopupTakesClicks(where);
                        checks.BackToMenu(where);
                        checks.ExitFromMenu();
                    }
                    return turn;
                },
                [&] { player.Watch(); });
            game = std::make_unique<TidewellGame>();
            {
                vux::GameEngine engine(platform->Platform());
                engine.Run(*game);
            }
            checks.Release();
            game.reset();
        }
        std::printf("seed %u: %d steps in %d starts; screens on top:", run.seed, player.GetSteps(), starts);
        for (const std::string& layout : player.GetScreensSeen()) std::printf(" %s", layout.c_str());
        std::printf("\n");
        RandomRunResult result;
        for (const std::string& line : checks.GetProblems()) result.problems += line + "\n";
        result.steps = player.GetSteps();
        result.records = test::SidePathPlayer::StoredRecordBalances().size();
        result.lastActions = player.DescribeLastActions();
        const std::vector<std::string>& seen = player.GetScreensSeen();
        for (const std::string& layout : run.mustReach)
            if (std::find(seen.begin(), seen.end(), layout) == seen.end()) result.notReached += layout + "\n";
        return result;
    }

    // The running game taken to the last level by the level cheat, in play, and its goals met there.
    void WinTheLastYear(test::SidePathPlayer& checks) {
        headless.Then({"the level cheat to the last level", {}, [this] {
                           const int last =
                               CityCore::LevelDescriptionsFactory::Instance().GetLoader().GetLastLevelIndex();
                           game->GetMainGame()->ExecuteCheat(L"wobblefi" + std::to_wstring(last));
                       }});
        headless.Then({"in play at the last level", [&checks] { return checks.IsPlaying(); },
                       [this] {
                           CityCore::Level& level = *game->GetMainGame()->GetLevel();
                           level.LevelSolved = true;
                           level.FireEvent(&CityCore::LevelEventSink::GoalsDoneChanged, &level);
                       },
                       1800});
    }
};

// Checks a run's result: no problem, every step made, every layout it must reach reached.
void ExpectKept(const RandomRun& run, const RandomRunResult& result) {
    EXPECT_EQ(result.problems, "") << result.lastActions;
    EXPECT_EQ(result.steps, run.steps);
    EXPECT_EQ(result.notReached, "") << "seed " << run.seed << " did not reach these layouts";
    // Only the won whole game makes a record, and only once, however often it is continued.
    if (run.start == Start::LastYearWon) {
        EXPECT_LE(result.records, 1u);
    }
}

// Short runs with every build: from the first start through the menu's screens, and from play through a year run
// out at a quick clock to its popup (the ledger, the running clock and the model's invariants checked in play).
TEST_F(RandomScreenPlayTest, AShortSeededRunKeepsEveryCheck) {
    const RandomRun run{Start::FirstStart,
                        20261214u,
                        150,
                        {test::kMainMenuPath, test::kNewPlayerPath, test::kSettingsPath, test::kInstructionsPath,
                         test::kHighScoresPath, test::kCreditsPath}};
    ExpectKept(run, PlayRandomly(run));
}

TEST_F(RandomScreenPlayTest, AShortSeededRunInPlayReachesTheYearsEnd) {
    const RandomRun run{Start::InPlay, 1u, 100, {test::kGamePath, test::kLevelLostPath}, kQuickFrameSeconds};
    ExpectKept(run, PlayRandomly(run));
}

// Long runs of several seeds, in the soak: from the first start (each reaching the screens its first 600 steps
// reach), from play at the quick clock (each reaching a year's end in its first 120 steps), and from the last level's
// year won (its popup, and from there the ending, the game's record and Continue at random).
class RandomScreenPlaySoak : public RandomScreenPlayTest, public ::testing::WithParamInterface<RandomRun> {};

TEST_P(RandomScreenPlaySoak, LongSeededRunKeepsEveryCheck) { ExpectKept(GetParam(), PlayRandomly(GetParam())); }

constexpr int kSoakSteps = 3000;
// The last year's popup, the ending after it and the high scores.
const std::vector<std::string> kTheGamesEnd = {test::kLevelSolvedPath, test::kStoryOutroPath, test::kHighScoresPath};

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomScreenPlaySoak,
    ::testing::Values(
        RandomRun{Start::FirstStart,
                  1u,
                  kSoakSteps,
                  {test::kMainMenuPath, test::kNewPlayerPath, test::kStoryIntroPath, test::kLevelStartPath,
                   test::kGamePath, test::kPauseMenuPath}},
        RandomRun{Start::FirstStart, 2u, kSoakSteps, {test::kMainMenuPath, test::kNewPlayerPath, test::kLanguagePath}},
        RandomRun{Start::FirstStart, 3u, kSoakSteps, {test::kMainMenuPath, test::kNewPlayerPath, test::kLanguagePath}},
        RandomRun{Start::FirstStart,
                  4u,
                  kSoakSteps,
                  {test::kMainMenuPath, test::kNewPlayerPath, test::kSelectGamePath, test::kLoadDecadePath,
                   test::kNewspaperPath, test::kLevelStartPath, test::kGamePath}},
        RandomRun{Start::FirstStart, 5u, kSoakSteps, {test::kMainMenuPath, test::kNewPlayerPath, test::kLanguagePath}},
        RandomRun{Start::FirstStart, 6u, kSoakSteps, {test::kMainMenuPath, test::kNewPlayerPath, test::kLanguagePath}},
        RandomRun{
            Start::FirstStart,
            7u,
            kSoakSteps,
            {test::kMainMenuPath, test::kStoryIntroPath, test::kLevelStartPath, test::kGamePath, test::kPauseMenuPath}},
        RandomRun{Start::FirstStart,
                  8u,
                  kSoakSteps,
                  {test::kMainMenuPath, test::kNewPlayerPath, test::kStoryIntroPath, test::kLevelStartPath,
                   test::kGamePath, test::kPauseMenuPath}},
        RandomRun{Start::InPlay, 1u, kSoakSteps, {test::kGamePath, test::kLevelLostPath}, kQuickFrameSeconds},
        RandomRun{Start::InPlay, 3u, kSoakSteps, {test::kGamePath, test::kLevelLostPath}, kQuickFrameSeconds},
        RandomRun{Start::InPlay, 4u, kSoakSteps, {test::kGamePath, test::kLevelLostPath}, kQuickFrameSeconds},
        RandomRun{Start::LastYearWon, 1u, kSoakSteps, kTheGamesEnd, kQuickFrameSeconds},
        RandomRun{Start::LastYearWon, 2u, kSoakSteps, kTheGamesEnd, kQuickFrameSeconds},
        RandomRun{Start::LastYearWon, 3u, kSoakSteps, kTheGamesEnd, kQuickFrameSeconds}),
    [](const ::testing::TestParamInfo<RandomRun>& param) {
        const Start start = param.param.start;
        return std::string(start == Start::InPlay        ? "InPlay"
                           : start == Start::LastYearWon ? "LastYearWon"
                                                         : "FirstStart") +
               std::to_string(param.param.seed);
    });

} // namespace
} // namespace Tidewell::random_play
