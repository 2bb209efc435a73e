// The simulation's driver following a running game that its owner moves on: every next level, and every restart
// of one, starts the player over on that level's to-dos.
#include <gtest/gtest.h>

#include <vector>

#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/testing/DefaultContentFixture.h"
#include "model/testing/simulation/SimDriver.h"

namespace CityCore {
namespace {

// Notes the level (and its try) at each start of the player.
class StartNotingPolicy : public sim::SimPolicy {
public:
    void OnLevelStart(sim::SimDriver& driver) override {
        const Level& level = *driver.GetCity().GetLevel();
        starts.push_back(level.GetLevelIndex() * 10 + level.TryCounter);
    }
    void OnFrame(sim::SimDriver& /*driver*/) override {}

    std::vector<int> starts;
};

using FollowedCityTest = test::DefaultContentFixture;

TEST_F(FollowedCityTest, EachNextLevelAndEachRestartStartThePlayerOver) {
    vux::RefCounterPtr<PlayCity> city(new PlayCity(false, PlayCity::StartMode::FreshGame));
    city->Enter();
    StartNotingPolicy policy;
    sim::SimDriver driver(policy, *city, 0.25f);
    driver.Follow(0.25f);
    ASSERT_TRUE(city->GoToNextLevel());
    driver.Follow(0.25f);
    driver.Follow(0.25f);
    ASSERT_TRUE(city->GoToNextLevel());
    driver.Follow(0.25f);
    city->RestartLevel();
    driver.Follow(0.25f);
    driver.Follow(0.25f);
    // Level 1 at its first try, 2, 3, then 3 at its second try; frames within a level start nothing.
    EXPECT_EQ(policy.starts, (std::vector<int>{11, 21, 31, 32}));
}

} // namespace
} // namespace CityCore
