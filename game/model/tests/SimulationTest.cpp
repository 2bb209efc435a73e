// The headless simulation on the default content: the greedy player solves
// the first decade, runs repeat exactly, money never moves unseen, every level
// ends once, and a game saved at any moment reads back to the same state.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/testing/DataFixture.h"
#include "model/Level.h"
#include "model/PlayCity.h"
#include "model/testing/DefaultContentFixture.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"

namespace CityCore {
namespace {

std::string WithoutGirlPosition(std::string text)
{
    const std::size_t girl = text.find("<Girl>");
    const std::size_t start = text.find("<Position>", girl);
    const std::size_t end = text.find("</Position>", start);
    if (girl != std::string::npos && start != std::string::npos && end != std::string::npos)
        text.erase(start, end - start);
    return text;
}

class SimulationTest : public testing::DefaultContentFixture {
protected:
    std::string SaveToText(PlayCity& city)
    {
        auto document = NewDocument("game");
        city.Save(*document);
        return PrintXml(*document);
    }
};

// A policy that hands every frame to the greedy player and checks the
// invariants after it; it also saves and reloads the game now and then.
class CheckingPolicy : public sim::SimPolicy {
public:
    using Saver = std::function<std::string(PlayCity&)>;
    CheckingPolicy(Saver save, float reloadEvery) : m_reloadEvery(reloadEvery), m_save(std::move(save)) {}

    void OnLevelStart(sim::SimDriver& driver) override
    {
        m_greedy.OnLevelStart(driver);
        m_nextReload = m_reloadEvery;
    }

    void OnFrame(sim::SimDriver& driver) override;

    int frames = 0;
    int reloads = 0;
    std::string firstFault;

private:
    void Fault(const std::string& what)
    {
        if (firstFault.empty())
            firstFault = what + " at frame " + std::to_string(frames);
    }

    float m_reloadEvery;
    float m_nextReload = 0;
    sim::GreedyPolicy m_greedy;
    Saver m_save;
};

void CheckingPolicy::OnFrame(sim::SimDriver& driver)
{
    ++frames;
    PlayCity& city = driver.GetCity();
    if (!driver.IsLedgerBalanced())
        Fault("the balance moved without an event");
    if (driver.GetLevelOverCount() > city.GetLevelIndex())
        Fault("a level ended twice");
    if (m_reloadEvery > 0 && driver.GetLevelTime() >= m_nextReload) {
        m_nextReload += m_reloadEvery;
        ++reloads;
        const std::string before = m_save(city);
        auto document = vux::test::ParseXml(before);
        city.Load(*document);
        // A load puts a girl who works off the streets back on the nearest
        // street cell; everything else must read back as it was written.
        const std::string after = WithoutGirlPosition(m_save(city));
        const std::string expected = WithoutGirlPosition(before);
        if (expected != after) {
            std::size_t at = 0;
            while (at < expected.size() && at < after.size() && expected[at] == after[at])
                ++at;
            const std::size_t from = at > 300 ? at - 300 : 0;
            Fault("save, load and save again differ: ..." + expected.substr(from, 400) + "\n--- reloaded ---\n" +
                  after.substr(from, 400));
        }
    }
    m_greedy.OnFrame(driver);
}


TEST_F(SimulationTest, TheGreedyPlayerSolvesTheFirstDecade)
{
    vux::SeedRand(7);
    CheckingPolicy policy([this](PlayCity& c) { return SaveToText(c); }, 0.0f);
    sim::SimDriver driver(policy, 0.25f);
    const auto results = driver.RunLevels(1, 10, 1);
    ASSERT_EQ(results.size(), 10u);
    for (const auto& r : results) {
        EXPECT_TRUE(r.solved) << sim::ToCsv(r);
        EXPECT_TRUE(r.openTodos.empty()) << sim::ToCsv(r);
        // Bonus and tax are paid once, and only on a solved level.
        EXPECT_GE(r.bonus, 0);
        EXPECT_GE(r.tax, 0);
    }
    EXPECT_EQ(driver.GetLevelOverCount(), 10);
    EXPECT_EQ(policy.firstFault, "");
}

TEST_F(SimulationTest, TheSameSeedAndStepPlayTheSameGame)
{
    auto play = [&](std::uint32_t seed) {
        ResetToDefaultContent();
        vux::SeedRand(seed);
        sim::GreedyPolicy greedy;
        sim::SimDriver driver(greedy, 0.25f);
        std::string csv;
        for (const auto& r : driver.RunLevels(1, 3, 1)) {
            sim::LevelResult stable = r;
            stable.wallMilliseconds = 0;
            csv += sim::ToCsv(stable) + "\n";
        }
        return std::make_pair(SaveToText(driver.GetCity()), csv);
    };
    const auto first = play(11);
    const auto second = play(11);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

TEST_F(SimulationTest, SavedAtAnyMomentTheGameReadsBackUnchanged)
{
    vux::SeedRand(3);
    // Odd intervals land on building, painting and walking alike.
    CheckingPolicy policy([this](PlayCity& c) { return SaveToText(c); }, 37.3f);
    sim::SimDriver driver(policy, 0.25f);
    const auto results = driver.RunLevels(1, 3, 1);
    EXPECT_EQ(results.size(), 3u);
    EXPECT_GT(policy.reloads, 20);
    EXPECT_EQ(policy.firstFault, "");
}

} // namespace
} // namespace CityCore
