// Measuring one played level: the goal met last, days left, balances, waits for money, income
#include "LevelMeasures.h"

#include <algorithm>
#include <sstream>

#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityInfo.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfo.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/GreedyPolicy.h"

namespace citysim {

namespace {

// Maps attractivity to whole stars in steps of 20, clamped to 0..5: 59.9 gives 59 / 20 = 2, 99
// gives 4, and only 100 or more gives 5.
int Stars(float attractivity) {
    if (attractivity <= 0) return 0;
    if (attractivity >= 100) return 5;
    return static_cast<int>(attractivity) / 20;
}

// In the order of the goals panel; a tie goes to the earlier one.
constexpr Goal kGoalOrder[] = {Goal::Guests, Goal::Attractivity, Goal::DailyIncome, Goal::Bank, Goal::Todos};

} // namespace

// These are the names written to the last_goal CSV column; None and any value not listed give
// "none".
const char* GoalName(Goal goal) {
    switch (goal) {
    case Goal::Guests:
        return "guests";
    case Goal::Attractivity:
        return "attractivity";
    case Goal::DailyIncome:
        return "daily_income";
    case Goal::Bank:
        return "bank";
    case Goal::Todos:
        return "todos";
    case Goal::None:
        break;
    }
    return "none";
}

// The extra columns follow the driver's own columns, in the order ToCsv writes them.
std::string MeasureCsvHeader() {
    return CityCore::sim::CsvHeader() +
           ",last_goal,bank_met_at_start,days_left,lowest_balance,dearest,end_multiple,money_waits,income,"
           "lost_on_money,bank_margin,daily_margin";
}

std::string ToCsv(const LevelMeasure& m) {
    std::ostringstream out;
    out << CityCore::sim::ToCsv(m.result) << ',' << GoalName(m.lastGoal) << ',' << (m.bankMetAtStart ? 1 : 0) << ','
        << m.daysLeft << ',' << m.lowestBalance << ',' << m.dearest << ',';
    // Fixed notation with two decimals applies only from here on, so the end multiple and the
    // margins print as, say, 2.00, while the integer fields are unaffected.
    out.setf(std::ios::fixed);
    out.precision(2);
    out << m.EndMultiple() << ',' << m.moneyWaits << ',' << m.income << ',' << (m.lostOnMoney ? 1 : 0) << ','
        << m.BankMargin() << ',';
    // Without a daily income goal the last column stays empty after its comma.
    if (const auto daily = m.DailyMargin()) out << *daily;
    return out.str();
}

// A goal of zero or below gives 0 rather than dividing by it. Example: end balance 20000 plus tax
// 1000 against a goal of 12000 gives 21000 / 12000 - 1 = 0.75.
double LevelMeasure::BankMargin() const {
    if (result.bankGoal <= 0) return 0.0;
    return static_cast<double>(result.endBalance + result.tax) / static_cast<double>(result.bankGoal) - 1.0;
}

// Example: a profit of 1100 against a daily goal of 1000 gives 0.10.
std::optional<double> LevelMeasure::DailyMargin() const {
    if (!hasDailyGoal || result.dailyGoal <= 0) return std::nullopt;
    return static_cast<double>(result.profit) / static_cast<double>(result.dailyGoal) - 1.0;
}

// Leaves the account it still holds, so that the account no longer calls into this object once it
// is destroyed.
MeasuringPolicy::~MeasuringPolicy() {
    if (m_account) m_account->RemoveEventSink(this);
}

// The same account is not added twice. A new one is watched only after the old one is left. The
// account given must not be null.
void MeasuringPolicy::Watch(const vux::RefCounterPtr<CityCore::BankAccount>& account) {
    if (account == m_account) return;
    if (m_account) m_account->RemoveEventSink(this);
    account->AddEventSink(this);
    m_account = account;
}

// Resets every per-level field before the wrapped player starts the level. m_started stays false
// until the first frame is observed, so a level with no frame reports no income.
void MeasuringPolicy::OnLevelStart(CityCore::sim::SimDriver& driver) {
    CityCore::PlayCity& city = driver.GetCity();
    Watch(city.GetBankAccount());
    const CityCore::Level& level = *city.GetLevel();
    const std::int64_t balance = city.GetBankAccount()->GetBalance();
    m_hasDailyGoal = level.HasDailyIncomeGoal();
    m_bankMetAtStart = balance >= level.GetBankAccountGoal();
    m_lowest = balance;
    m_income = 0;
    m_incomeSeen = 0;
    m_started = false;
    m_dearest = 0;
    // The dearest price is taken over the lodging, recreation and leisure types that are available
    // now.
    for (CityCore::BuildingCategory category :
         {CityCore::CategoryLodging, CityCore::CategoryRecreation, CityCore::CategoryLeisure})
        for (const auto& type : city.GetBuildingOffice()->GetAvailableBuildings(category))
            if (city.GetBuildingOffice()->IsAvailable(*type))
                m_dearest = std::max(m_dearest, static_cast<std::int64_t>(type->build.BuildingCost));
    std::fill(std::begin(m_metSince), std::end(m_metSince), -1.0f);
    m_player.OnLevelStart(driver);
}

// Runs before the player acts on each frame, so each look shows the state that the previous frame
// left.
void MeasuringPolicy::Observe(CityCore::sim::SimDriver& driver) {
    CityCore::PlayCity& city = driver.GetCity();
    const CityCore::Level& level = *city.GetLevel();
    const CityCore::CityInfo& info = city.GetCityModel()->GetCityInfo();
    const std::int64_t balance = city.GetBankAccount()->GetBalance();
    m_lowest = std::min(m_lowest, balance);
    // Income is frozen at each look, so money paid after the last observed frame is never counted,
    // such as the bonus at the level's end.
    m_incomeSeen = m_income;
    // Entries follow kGoalOrder. Attractivity is compared in whole stars: 85 against a goal of 80
    // is 4 >= 4 and counts as met, but 79 is 3 and does not.
    const bool met[kGoals] = {
        info.GuestCount >= level.GetGuestsGoal(), Stars(info.Attractivity) >= Stars(level.GetAttractivityGoal()),
        level.IsDailyIncomeGoalReached(), balance >= level.GetBankAccountGoal(), driver.AreTodosDone()};
    const float now = driver.GetLevelTime();
    // A break resets the start time to -1, so a goal that was met, lost and met again counts from
    // its last start.
    for (int g = 0; g < kGoals; ++g) {
        if (!met[g])
            m_metSince[g] = -1.0f;
        else if (m_metSince[g] < 0.0f)
            m_metSince[g] = now;
    }
    m_started = true;
}

void MeasuringPolicy::OnFrame(CityCore::sim::SimDriver& driver) {
    Observe(driver);
    m_player.OnFrame(driver);
}

// Only gains count as income; spending and other drops are ignored.
void MeasuringPolicy::BalanceChanged(CityCore::BankAccount* /*account*/, CityCore::BalanceChange change) {
    if (change.amount > 0) m_income += change.amount;
}

// Reads the state gathered since the last OnLevelStart; the index g maps to Goal value g + 1.
LevelMeasure MeasuringPolicy::Finish(CityCore::sim::SimDriver& driver, const CityCore::sim::LevelResult& result) {
    CityCore::PlayCity& city = driver.GetCity();
    LevelMeasure m;
    m.result = result;
    m.bankMetAtStart = m_bankMetAtStart;
    m.lowestBalance = m_lowest;
    m.dearest = m_dearest;
    m.income = m_started ? m_incomeSeen : 0;
    m.moneyWaits = m_greedy ? m_greedy->GetMoneyWaits() : 0;
    m.hasDailyGoal = m_hasDailyGoal;
    // A lost level counts as lost on money when every goal that applies held at the last look,
    // except the bank goal. The daily income goal is skipped on levels that have none.
    if (!result.solved) {
        bool othersMet = true;
        for (int g = 0; g < kGoals; ++g)
            if (kGoalOrder[g] != Goal::Bank && !(kGoalOrder[g] == Goal::DailyIncome && !m_hasDailyGoal))
                othersMet = othersMet && m_metSince[g] >= 0.0f;
        // Index 3 is Bank's place in kGoalOrder.
        m.lostOnMoney = othersMet && m_metSince[static_cast<int>(Goal::Bank) - 1] < 0.0f;
    } else {
        const CityCore::CityClock& clock = *city.GetClock();
        // Whole days are truncated: a year of 600 s, solved at 450 s, with 10 s days leaves 15.
        m.daysLeft = static_cast<int>((clock.GetYearLength() - result.seconds) / clock.GetDayDuration());
        // The goal whose unbroken run began latest counts as met last; the strict > lets the
        // earlier goal win a tie. If no goal holds, lastGoal stays None.
        float latest = -1.0f;
        for (int g = 0; g < kGoals; ++g) {
            if (kGoalOrder[g] == Goal::DailyIncome && !m_hasDailyGoal) continue;
            if (m_metSince[g] > latest) {
                latest = m_metSince[g];
                m.lastGoal = kGoalOrder[g];
            }
        }
    }
    return m;
}

} // namespace citysim
