#pragma once
// What citysim measures of one level played, beyond the driver's own result:
// the goal met last, the days left, the lowest balance, the balance at the end
// against the dearest building on offer, the waits for money and the city's
// own income; and the player wrapper that watches the level to measure them.

#include <cstdint>
#include <optional>
#include <string>

#include "core/RefCounter.h"
#include "model/city/BankAccount.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/testing/simulation/SimPolicy.h"

namespace CityCore::sim {
class GreedyPolicy;
}

namespace citysim {

enum class Goal { None, Guests, Attractivity, DailyIncome, Bank, Todos };

const char* GoalName(Goal goal);

struct LevelMeasure {
    CityCore::sim::LevelResult result;
    Goal lastGoal = Goal::None;
    bool bankMetAtStart = false;
    int daysLeft = 0; // profit days left in the year when the level ended solved
    std::int64_t lowestBalance = 0;
    std::int64_t dearest = 0; // price of the dearest type in the build menu
    int moneyWaits = 0;
    std::int64_t income = 0;  // the city's own profit, without the bonus
    bool lostOnMoney = false; // lost with the bank goal the only one not met
    bool hasDailyGoal = false;

    int Decade() const { return (result.level - 1) / 10 + 1; }
    // The balance after bonus and tax in prices of the dearest type.
    double EndMultiple() const {
        return dearest > 0 ? static_cast<double>(result.endBalance) / static_cast<double>(dearest) : 0.0;
    }
    // How far the player ends above the bank goal, as a fraction of it (0.15: 15 % above): the balance at the
    // level's end with the rest of the year's profit (the bonus), before the tax; what a player who let the
    // year run out would hold.
    double BankMargin() const;
    // How far the daily income at the level's end lies above its goal; none without a daily income goal.
    std::optional<double> DailyMargin() const;
};

std::string MeasureCsvHeader();
std::string ToCsv(const LevelMeasure& measure);

// Stands between the driver and the player: looks at the level before every
// frame the player sees. greedy, when given, is asked for its waits for money.
class MeasuringPolicy : public CityCore::sim::SimPolicy, public CityCore::BankAccountEventSink {
public:
    MeasuringPolicy(CityCore::sim::SimPolicy& player, const CityCore::sim::GreedyPolicy* greedy)
        : m_player(player), m_greedy(greedy) {}
    ~MeasuringPolicy() override;
    MeasuringPolicy(const MeasuringPolicy&) = delete;
    MeasuringPolicy& operator=(const MeasuringPolicy&) = delete;

    void OnLevelStart(CityCore::sim::SimDriver& driver) override;
    void OnFrame(CityCore::sim::SimDriver& driver) override;
    void BalanceChanged(CityCore::BankAccount* account, CityCore::BalanceChange change) override;

    // The measures of the level just run.
    LevelMeasure Finish(CityCore::sim::SimDriver& driver, const CityCore::sim::LevelResult& result);

private:
    static constexpr int kGoals = 5;
    void Watch(const vux::RefCounterPtr<CityCore::BankAccount>& account);
    void Observe(CityCore::sim::SimDriver& driver);

    CityCore::sim::SimPolicy& m_player;
    const CityCore::sim::GreedyPolicy* m_greedy;
    // Held, so that the sink can leave it even after the driver is gone.
    vux::RefCounterPtr<CityCore::BankAccount> m_account;
    bool m_hasDailyGoal = false;
    bool m_bankMetAtStart = false;
    bool m_started = false;
    std::int64_t m_dearest = 0;
    std::int64_t m_lowest = 0;
    std::int64_t m_income = 0;
    std::int64_t m_incomeSeen = 0; // before the frame that may pay bonus and tax
    // Game time since which each goal holds without a break; below 0 while it
    // does not hold.
    float m_metSince[kGoals] = {};
};

} // namespace citysim
