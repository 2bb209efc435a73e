// The headless simulation on the default content: the greedy player solves
// the first decade, runs repeat exactly, money never moves unseen, every level
// ends once, and a game saved at any moment reads back to the same state.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/Lodging.h"
#include "model/buildings/LodgingList.h"
#include "model/city/CityModel.h"
#include "model/level/BuildLicense.h"
#include "model/level/BuildingTodoVerifier.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/testing/DefaultContentFixture.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/RandomPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/work/PlayActor.h"
#include "model/work/PlayTask.h"

namespace CityCore {
namespace {

std::string WithoutGirlPosition(std::string text) {
    const std::size_t girl = text.find("<Girl>");
    const std::size_t start = text.find("<Position>", girl);
    const std::size_t end = text.find("</Position>", start);
    if (girl != std::string::npos && start != std::string::npos && end != std::string::npos)
        text.erase(start, end - start);
    return text;
}

// What the level's end logged when it paid: the balance before, bonus, tax and the new balance.
struct LevelPayment {
    std::int64_t balance = 0;
    std::int64_t bonus = 0;
    std::int64_t tax = 0;
    std::int64_t total = 0;
};

std::vector<LevelPayment> Payments(const vux::test::LogRecorder& log) {
    std::vector<LevelPayment> payments;
    for (const std::string& line : log.Lines()) {
        const std::size_t at = line.find("LevelOver BankAccount update.");
        if (at == std::string::npos) continue;
        std::istringstream fields(line.substr(at));
        std::string word;
        LevelPayment payment;
        while (fields >> word) {
            if (word == "Balance:") fields >> payment.balance;
            if (word == "Bonus:") fields >> payment.bonus;
            if (word == "Tax:") fields >> payment.tax;
            if (word == "Total:") fields >> payment.total;
        }
        payments.push_back(payment);
    }
    return payments;
}

class SimulationTest : public test::DefaultContentFixture {
protected:
    std::string SaveToText(PlayCity& city) {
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

    void OnLevelStart(sim::SimDriver& driver) override {
        m_greedy.OnLevelStart(driver);
        m_nextReload = m_reloadEvery;
    }

    void OnFrame(sim::SimDriver& driver) override;

    int frames = 0;
    int reloads = 0;
    std::string firstFault;

private:
    void Fault(const std::string& what) {
        if (firstFault.empty()) firstFault = what + " at frame " + std::to_string(frames);
    }

    float m_reloadEvery;
    float m_nextReload = 0;
    sim::GreedyPolicy m_greedy;
    Saver m_save;
};

void CheckingPolicy::OnFrame(sim::SimDriver& driver) {
    ++frames;
    PlayCity& city = driver.GetCity();
    if (!driver.IsLedgerBalanced()) Fault("the balance moved without an event");
    if (driver.GetLevelOverCount() > city.GetLevelIndex()) Fault("a level ended twice");
    if (m_reloadEvery > 0 && driver.GetLevelTime() >= m_nextReload) {
        m_nextReload += m_reloadEvery;
        ++reloads;
        const std::string before = m_save(city);
        auto document = vux::test::ParseXml(before);
        driver.LoadState(*document);
        // A load puts a girl who works off the streets back on the nearest
        // street cell; everything else must read back as it was written.
        const std::string after = WithoutGirlPosition(m_save(city));
        const std::string expected = WithoutGirlPosition(before);
        if (expected != after) {
            std::size_t at = 0;
            while (at < expected.size() && at < after.size() && expected[at] == after[at]) ++at;
            const std::size_t from = at > 300 ? at - 300 : 0;
            Fault("save, load and save again differ: ..." + expected.substr(from, 400) + "\n--- reloaded ---\n" +
                  after.substr(from, 400));
        }
    }
    m_greedy.OnFrame(driver);
}

TEST_F(SimulationTest, TheGreedyPlayerSolvesTheFirstDecade) {
    vux::SeedRand(7);
    CheckingPolicy policy([this](PlayCity& c) { return SaveToText(c); }, 0.0f);
    sim::SimDriver driver(policy, 0.25f);
    vux::test::LogRecorder log;
    const auto results = driver.RunLevels(1, 10, 1);
    ASSERT_EQ(results.size(), 10u);
    const std::vector<LevelPayment> payments = Payments(log);
    ASSERT_EQ(payments.size(), results.size()) << "bonus and tax are paid once per level";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const sim::LevelResult& r = results[i];
        EXPECT_TRUE(r.solved) << sim::ToCsv(r);
        EXPECT_TRUE(r.openTodos.empty()) << sim::ToCsv(r);
        // The level's end pays the bonus and takes the tax, on the balance it ended with.
        EXPECT_GE(r.bonus, 0);
        EXPECT_GE(r.tax, 0);
        EXPECT_EQ(payments[i].bonus, r.bonus) << sim::ToCsv(r);
        EXPECT_EQ(payments[i].tax, r.tax) << sim::ToCsv(r);
        EXPECT_EQ(payments[i].total, payments[i].balance + r.bonus - r.tax) << sim::ToCsv(r);
        EXPECT_EQ(payments[i].total, r.endBalance) << sim::ToCsv(r);
        // Moving on to the next level pays nothing again.
        if (i + 1 < results.size()) {
            EXPECT_EQ(results[i + 1].startBalance, r.endBalance) << sim::ToCsv(r);
        }
    }
    EXPECT_GT(results.front().bonus + results.front().tax, 0) << "the first level pays something to check";
    EXPECT_EQ(driver.GetLevelOverCount(), 10);
    EXPECT_EQ(policy.firstFault, "");
}

TEST_F(SimulationTest, ALostLevelPaysNoBonusAndTakesNoTax) {
    vux::SeedRand(7);
    sim::IdlePolicy idle;
    sim::SimDriver driver(idle, 0.25f);
    vux::test::LogRecorder log;
    const auto results = driver.RunLevels(1, 1, 1);
    ASSERT_EQ(results.size(), 1u);
    const sim::LevelResult& r = results.front();
    EXPECT_TRUE(r.lost) << sim::ToCsv(r);
    EXPECT_EQ(r.bonus, 0);
    EXPECT_EQ(r.tax, 0);
    EXPECT_TRUE(Payments(log).empty());
    EXPECT_TRUE(driver.IsLedgerBalanced());
}

TEST_F(SimulationTest, TheSameSeedAndStepPlayTheSameGame) {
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

TEST_F(SimulationTest, SavedAtAnyMomentTheGameReadsBackUnchanged) {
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

namespace CityCore {
namespace {

class InvariantChecker : public sim::SimPolicy {
public:
    InvariantChecker(sim::SimPolicy& player, std::function<std::string(PlayCity&)> save)
        : m_player(player), m_save(std::move(save)) {}

    void OnLevelStart(sim::SimDriver& driver) override { m_player.OnLevelStart(driver); }

    void OnFrame(sim::SimDriver& driver) override {
        ++frames;
        Check(driver);
        m_player.OnFrame(driver);
    }

    std::string fault;
    int frames = 0;

private:
    void Fault(const std::string& what) {
        if (fault.empty()) fault = what + " at frame " + std::to_string(frames);
    }

    void Check(sim::SimDriver& driver) {
        PlayCity& city = driver.GetCity();
        if (!driver.IsLedgerBalanced()) Fault("the balance moved without an event");
        if (city.GetBuildLicense()->GetAvailable() < 0) Fault("negative permits");
        const CityInfo& info = city.GetCityModel()->GetCityInfo();
        int guests = 0;
        for (const auto& b : city.GetCityModel()->GetLodgings()->GetItems()) {
            const auto* lodging = dynamic_cast<const Lodging*>(b.Get());
            if (!lodging) continue;
            guests += lodging->GetGuestCount();
            if (lodging->GetGuestCount() > lodging->GetInfo()->economy.Capacity)
                Fault("a lodging holds more guests than beds");
            if (!lodging->IsWorking() && lodging->GetGuestCount() != 0) Fault("a closed lodging holds guests");
        }
        if (guests != info.GuestCount) Fault("the guests of the lodgings do not add up to the city's");
        if (info.GuestCount > info.Capacity) Fault("more guests than beds");
        if (!(info.Attractivity >= 0.0f && info.Attractivity <= 100.0f)) Fault("attractivity out of range");
        // Every half-built building has its task on the way.
        PlayActor& actor = *city.GetActor();
        for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems()) {
            const float progress = b->GetBuildState().BuildProgress;
            if (!(progress >= 0.0f && progress <= 1.0f)) Fault("build progress out of range");
            if (progress >= 1.0f || actor.HasUpgradeTaskFor(*b)) continue;
            bool owned = false;
            for (const auto& task : actor.GetQueue()) owned = owned || task->GetWorkSite() == &b->GetWorkSite();
            if (!owned) Fault("a building is stuck half built");
        }
        // Verifiers kept up to date event by event agree with fresh ones.
        if (frames % 41 == 0) {
            for (const auto& kept : driver.GetVerifiers()) {
                vux::RefCounterPtr<TodoVerifier> fresh;
                CreateTodoVerifier(kept->GetTask(), city.GetLevelIndex(), &city, fresh);
                if (!fresh || fresh->IsDone() != kept->IsDone()) Fault("a to-do verifier disagrees with a fresh count");
                auto* a = dynamic_cast<BuildingTodoVerifier*>(kept.Get());
                auto* b = dynamic_cast<BuildingTodoVerifier*>(fresh.Get());
                if (a && b && a->GetRemainingCount() != b->GetRemainingCount())
                    Fault("a to-do verifier's count disagrees with a fresh count");
            }
        }
        // Now and then the whole game goes through a save and a load.
        if (frames % 97 == 0) {
            const std::string before = m_save(city);
            auto document = vux::test::ParseXml(before);
            driver.LoadState(*document);
            if (WithoutGirlPosition(m_save(city)) != WithoutGirlPosition(before))
                Fault("save, load and save again differ");
        }
    }

    sim::SimPolicy& m_player;
    std::function<std::string(PlayCity&)> m_save;
};

TEST_F(SimulationTest, RandomPlayKeepsTheInvariants) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ResetToDefaultContent();
        vux::SeedRand(seed);
        sim::RandomPolicy player(seed, 0.5f);
        InvariantChecker checker(player, [this](PlayCity& c) { return SaveToText(c); });
        sim::SimDriver driver(checker, 0.25f);
        // The character's whirls take a few frames, as on screen.
        driver.SetWhirlFrames(3);
        // Two levels, whatever their outcome: a lost level is played again.
        for (int i = 0; i < 2; ++i) driver.Advance(driver.RunLevel());
        EXPECT_GT(player.GetActions(), 500);
        EXPECT_GT(driver.GetWhirlsFinished(), 0);
        EXPECT_EQ(player.GetFault(), "");
        EXPECT_EQ(checker.fault, "");
    }
}

} // namespace
} // namespace CityCore
