// The whole default game, played by the greedy, the random and the idle player on three seeds, with the model's
// invariants checked after every update: none may break. A lost level is left for the next one, so every player
// sees every level. Slow: its own suite, label slow.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>

#include "core/Random.h"
#include "model/testing/DefaultContentFixture.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/InvariantChecker.h"
#include "model/testing/simulation/RandomPolicy.h"
#include "model/testing/simulation/SimDriver.h"

namespace CityCore {
namespace {

enum class Player { Greedy, Random, Idle };

class WholeGameInvariantsTest : public test::DefaultContentFixture,
                                public ::testing::WithParamInterface<std::tuple<Player, unsigned>> {};

TEST_P(WholeGameInvariantsTest, EveryInvariantHoldsAfterEveryUpdate) {
    const auto [kind, seed] = GetParam();
    vux::SeedRand(seed);
    std::unique_ptr<sim::SimPolicy> player;
    if (kind == Player::Greedy)
        player = std::make_unique<sim::GreedyPolicy>();
    else if (kind == Player::Random)
        player = std::make_unique<sim::RandomPolicy>(seed);
    else
        player = std::make_unique<sim::IdlePolicy>();
    sim::SimDriver driver(*player, 0.25f);
    driver.EnableInvariantChecks();
    sim::LevelResult next;
    next.solved = true;
    int levels = 0;
    for (;;) {
        driver.RunLevel();
        ++levels;
        if (!driver.Advance(next)) break;
    }
    const sim::InvariantChecker& checker = *driver.GetInvariantChecker();
    std::cout << "[ invariants ] " << levels << " levels, " << checker.GetChecks() << " updates checked, "
              << checker.GetBrokenCount() << " broken\n";
    EXPECT_GE(levels, 80);
    EXPECT_EQ(0, checker.GetBrokenCount()) << (checker.GetBroken().empty() ? "" : ToText(checker.GetBroken()[0]));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Player, unsigned>>& info) {
    const Player kind = std::get<0>(info.param);
    const char* name = kind == Player::Greedy ? "Greedy" : kind == Player::Random ? "Random" : "Idle";
    return std::string(name) + "Seed" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(ThreePlayersThreeSeeds, WholeGameInvariantsTest,
                         ::testing::Combine(::testing::Values(Player::Greedy, Player::Random, Player::Idle),
                                            ::testing::Values(1u, 2u, 3u)),
                         CaseName);

} // namespace
} // namespace CityCore
