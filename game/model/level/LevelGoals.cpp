// Goal arithmetic of a level: guests, attractivity and income goals, stars, expert dates
#include "model/level/LevelGoals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/Conversions.h"
#include "model/base/EnumNames.h"
#include "model/content/LevelDescription.h"

namespace CityCore {

// Stars in steps of 20 points after truncating the float: 59.9 gives 2 and 99 gives 4, while
// anything at or above 100 gives 5 and anything at or below 0 gives 0.
int AttractivityToStars(float attractivity) {
    if (attractivity <= 0.0f) return 0;
    if (attractivity >= 100.0f) return 5;
    return static_cast<int>(attractivity) / 20;
}

namespace {

// A float goal as an int; values past the int range (a garbled file) saturate
// instead of overflowing the conversion.
int GoalToInt(float value) {
    // The comparisons are negated so that NaN fails both of them and ends up as 0. The float form
    // of the int maximum is just outside the int range, so it saturates as well.
    if (!(value > static_cast<float>(std::numeric_limits<int>::min())))
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    if (!(value < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

// A percent goal scales the starting guests, so 150 on 400 gives 600; a stable goal keeps the
// starting count; any other type reads GuestsGoal as an absolute number. A positive limit caps the
// result.
int ComputeGuestsGoal(const LevelDescription& level, const LevelStartValues& start) {
    int goal = 0;
    switch (level.GuestsGoalType) {
    case GoalPercent:
        goal = GoalToInt(level.GuestsGoal / 100.0f * static_cast<float>(start.guests));
        break;
    case GoalStable:
        goal = start.guests;
        break;
    default:
        goal = GoalToInt(level.GuestsGoal);
        break;
    }
    if (level.GuestsGoalLimit > 0) goal = std::min(goal, level.GuestsGoalLimit);
    return goal;
}

std::int64_t ComputeBankAccountGoal(const LevelDescription& level, const LevelStartValues& start,
                                    std::int64_t minPercentGoal) {
    // The float goal is truncated to int64 and then read either as a percentage or as an absolute
    // amount, depending on the type.
    const auto percent = static_cast<std::int64_t>(level.BankAccountGoal);
    switch (level.BankAccountGoalType) {
    case GoalPercent:
        // Starting balance 50,000 at 120 percent gives 60,000, but the result is never below
        // minPercentGoal.
        return std::max(start.bankAccount * percent / 100, minPercentGoal);
    case GoalStable:
        return start.bankAccount;
    case GoalDailyPercent:
        // Adds ten days of starting daily profit: 50,000 at 100 percent with a daily profit of 800
        // gives 58,000.
        return std::max(start.bankAccount * percent / 100 + 10 * start.dailyProfit, minPercentGoal);
    default:
        return percent;
    }
}

float ComputeAttractivityGoal(const LevelDescription& level, const LevelStartValues& start) {
    return level.AttractivityStable ? start.attractivity : level.Attractivity;
}

std::int64_t ComputeDailyIncomeGoal(const LevelDescription& level, const LevelStartValues& start) {
    if (!level.HasDailyIncome) return 0;
    std::int64_t goal = start.dailyProfit;
    if (level.DailyIncomeType == LevelDescription::kDailyIncomePercent)
        goal = start.dailyProfit * static_cast<std::int64_t>(level.DailyIncome) / 100;
    // Rounds to the nearest hundred, so 1,249 becomes 1,200 and 1,250 becomes 1,300; a percent
    // goal of 115 on 2,000 gives 2,300.
    const float hundreds = static_cast<float>(goal) / 100.0f;
    return static_cast<std::int64_t>(std::floor(hundreds + 0.5f)) * 100;
}

ExpertDate ExpertDate::Parse(const std::wstring& text) {
    std::vector<std::wstring> items;
    vux::SplitCommaList(text, items);
    ExpertDate date;
    int day = 0;
    int month = 0;
    // Only exactly two comma-separated whole numbers, day first and then month, replace the
    // default date.
    if (items.size() == 2 && ParseWholeInt(vux::TrimWideString(items[0]), day) &&
        ParseWholeInt(vux::TrimWideString(items[1]), month)) {
        date.day = day;
        date.month = month;
    }
    return date;
}

bool ExpertDate::IsReachedBy(int solvedMonth, int solvedDay) const {
    // Reached when the level is solved on or before the date: 15 June is reached by 15 June or 30
    // May, but not by 16 June.
    return !(month < solvedMonth || (month == solvedMonth && day < solvedDay));
}

LevelEndMoney ComputeLevelEndMoney(float yearLength, float yearTime, float dayDuration, std::int64_t profit,
                                   std::int64_t balance, std::int64_t taxPercentRate) {
    LevelEndMoney money;
    std::int64_t days = 0;
    // Whole days left in the year each pay the non-negative profit. For example, length 600, time
    // 450 and day 20 give 7 days; with profit 1,000 the bonus is 7,000, and on a balance of 43,000
    // at 20 percent the tax is 10,000, leaving a total of 40,000.
    if (dayDuration > 0.0f && yearLength > yearTime)
        days = static_cast<std::int64_t>((yearLength - yearTime) / dayDuration);
    money.bonus = days * std::max<std::int64_t>(profit, 0);
    money.tax = std::max<std::int64_t>((balance + money.bonus) * taxPercentRate / 100, 0);
    money.total = balance + money.bonus - money.tax;
    return money;
}

} // namespace CityCore
