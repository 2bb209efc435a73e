// The headless simulation on the default content: the greedy player solves
// the first decade, runs repeat exactly, money never moves unseen, every level
// ends once, and a game saved at any moment reads back to the same state, but
// for what its load's redistribution of the guests recomputes.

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

// Blanks the value of every <name> element in text[from, to).
void BlankValues(std::string& text, const std::string& name, std::size_t from, std::size_t& to) {
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    for (std::size_t at = text.find(open, from); at != std::string::npos && at < to; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        if (end == std::string::npos || end > to) break;
        text.erase(at, end - at);
        to -= end - at;
    }
}

// The saved game without what a load's redistribution recomputes: the city's
// totals, the guests of every lodging and which leisure buildings are open.
std::string WithoutRedistribution(std::string text) {
    const std::size_t model = text.find("<CityModel>");
    std::size_t end = text.find("</CityModel>", model);
    if (model == std::string::npos || end == std::string::npos) return text;
    BlankValues(text, "CityInfo", model, end);
    BlankValues(text, "GuestCount", model, end);
    BlankValues(text, "Redundant", model, end);
    return text;
}

constexpr const char* kRedistributedLine = "Guests redistributed.";

// What differs between a game saved before a load and saved again after it.
// A load redistributes the guests and logs the line above when the recomputed
// totals differ from the saved ones (the attractivity kept through a rise of
// guests, or the leisure buildings the balancing left open, depend on the
// order of the events before the save); then only the totals, the lodgings'
// guests and the leisure buildings' open state may differ. Without that line
// the game reads back byte for byte. A girl who works off the streets is put
// back on the nearest street cell either way.
std::string CityTotals(const std::string& text) {
    const std::size_t at = text.find("<CityInfo>", text.find("<CityModel>"));
    const std::size_t end = text.find("</CityInfo>", at);
    return at == std::string::npos || end == std::string::npos ? "" : text.substr(at, end - at);
}

std::string ReloadDifference(const std::string& before, const std::string& after, bool redistributed) {
    std::string expected = WithoutGirlPosition(before);
    std::string actual = WithoutGirlPosition(after);
    if (redistributed) {
        if (CityTotals(expected) == CityTotals(actual))
            return "the load logged a redistribution, but the totals are the saved ones";
        expected = WithoutRedistribution(expected);
        actual = WithoutRedistribution(actual);
    }
    if (expected == actual) return "";
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t from = at > 300 ? at - 300 : 0;
    return std::string("save, load and save again differ") + (redistributed ? " beyond the redistribution" : "") +
           ": ..." + expected.substr(from, 400) + "\n--- reloaded ---\n" + actual.substr(from, 400);
}

// Saves the game, loads it back and returns what differs (empty when nothing);
// counts the loads that redistributed.
std::string SaveAndReload(sim::SimDriver& driver, const std::function<std::string(PlayCity&)>& save,
                          int& redistributed) {
    const std::string before = save(driver.GetCity());
    auto document = vux::test::ParseXml(before);
    bool logged = false;
    {
        vux::test::LogRecorder log;
        driver.LoadState(*document);
        logged = log.Contains(kRedistributedLine);
    }
    if (logged) ++redistributed;
    return ReloadDifference(before, save(driver.GetCity()), logged);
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
    int redistributed = 0;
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
        const std::string difference = SaveAndReload(driver, m_save, redistributed);
        if (!difference.empty()) Fault(difference);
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
    // Most loads find the totals as saved and so must read back byte for byte.
    EXPECT_GT(policy.reloads - policy.redistributed, policy.reloads / 2);
    EXPECT_EQ(policy.firstFault, "");
}

TEST(ReloadDifferenceTest, AReloadMayChangeOnlyWhatItsRedistributionRecomputes) {
    const std::string saved =
        "<game><Girl><Position>1 2</Position></Girl><CityModel><Buildings><Building>"
        "<Color>1</Color><GuestCount>4</GuestCount><Redundant>false</Redundant></Building>"
        "</Buildings><CityInfo><Attractivity>80</Attractivity></CityInfo></CityModel>"
        "<Level><GuestCount>4</GuestCount></Level></game>";
    auto edit = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Reloads whose redistribution recomputed the totals.
    const std::string retotalled = edit(saved, "<Attractivity>80", "<Attractivity>75");
    struct Case {
        const char* what;
        std::string reloaded;
        bool redistributed;
        bool differs;
    };
    const Case cases[] = {
        {"unchanged", saved, false, false},
        {"the girl put back on a street", edit(saved, "1 2", "3 4"), false, false},
        {"totals recomputed without the line", retotalled, false, true},
        {"totals recomputed with the line", retotalled, true, false},
        {"guests and leisure moved with the line",
         edit(retotalled, "<GuestCount>4</GuestCount><Redundant>false", "<GuestCount>5</GuestCount><Redundant>true"),
         true, false},
        {"guests moved without the line",
         edit(saved, "<GuestCount>4</GuestCount><Redundant>", "<GuestCount>5</GuestCount><Redundant>"), false, true},
        {"the line without new totals", saved, true, true},
        {"a colour lost with the line", edit(retotalled, "<Color>1", "<Color>2"), true, true},
        {"guests outside the city model with the line",
         edit(retotalled, "<Level><GuestCount>4", "<Level><GuestCount>5"), true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!ReloadDifference(saved, c.reloaded, c.redistributed).empty(), c.differs) << c.what;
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
    int redistributed = 0;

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
            const std::string difference = SaveAndReload(driver, m_save, redistributed);
            if (!difference.empty()) Fault(difference);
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
