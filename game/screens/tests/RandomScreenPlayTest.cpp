// Random clicks and keys through the real program run headless, from its first start, with the side-path checks
// after every action: the model's invariants, the year's ledger, a clock that runs in play, and at the end of each
// run a popup that takes the mouse and a way back to the menu. A run that ends the program (its Exit, the leave
// question's Quit) is followed by the next start on the same per-user folder. A short seeded run goes with every
// build; long runs of several seeds in the soak. A seed and a step count replay a run exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "game/screens/TidewellGame.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/RandomScreenPlayer.h"
#include "game/screens/testing/SidePathPlayer.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/testing/HeadlessPlatform.h"

// A namespace of its own: the test sources are compiled in batches.
namespace Tidewell::random_play {
namespace {

// The game time of a frame in random play: a year of the city passes in 12000 frames.
constexpr double kRandomFrameSeconds = 1.0 / 20.0;
// Frames an action takes at most: itself and the quiet frames after it.
constexpr int kFramesPerStep = 14;
// Starts of the program one run may make (each Exit ends one).
constexpr int kMostStarts = 40;

struct RandomRun {
    std::uint32_t seed;
    int steps;
};

// What a run did and what its checks found.
struct RandomRunResult {
    // A line each; empty when nothing.
    std::string problems;
    int steps = 0;
    std::string lastActions;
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
            platform->SetFrameSeconds(kRandomFrameSeconds);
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
        result.lastActions = player.DescribeLastActions();
        return result;
    }
};

// A short run with every build.
TEST_F(RandomScreenPlayTest, AShortSeededRunKeepsEveryCheck) {
    const RandomRunResult result = PlayRandomly({20261214u, 150});
    EXPECT_EQ(result.problems, "") << result.lastActions;
    EXPECT_EQ(result.steps, 150);
}

// Long runs of several seeds, in the soak.
class RandomScreenPlaySoak : public RandomScreenPlayTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(RandomScreenPlaySoak, LongSeededRunKeepsEveryCheck) {
    const RandomRunResult result = PlayRandomly({GetParam(), 3000});
    EXPECT_EQ(result.problems, "") << result.lastActions;
    EXPECT_EQ(result.steps, 3000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomScreenPlaySoak, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

} // namespace
} // namespace Tidewell::random_play
