// Tests of goal arithmetic: guests, bank account, daily income, attractivity stars, expert date, end money
#include <gtest/gtest.h>

#include <limits>

#include "model/base/EnumNames.h"
#include "model/content/LevelDescription.h"
#include "model/level/LevelGoals.h"

namespace CityCore {
namespace {

// AMOUNT 20.9 truncates to 20. PERCENT 150 of 33 guests is 49.5, giving 49, and a limit of 40 caps
// it. STABLE ignores the goal and keeps the 33 start guests, which a limit of 10 caps to 10.
// Limits 0 and -1 cap nothing.
TEST(LevelGoalsTest, GuestsGoal) {
    struct Case {
        int type;
        float goal;
        int limit;
        int startGuests;
        int expected;
    };
    const Case cases[] = {
        {GoalAmount, 20.9f, 0, 7, 20},   {GoalPercent, 150.0f, 0, 33, 49}, {GoalPercent, 150.0f, 40, 33, 40},
        {GoalStable, 500.0f, 0, 33, 33}, {GoalStable, 0.0f, 10, 33, 10},   {GoalAmount, 30.0f, -1, 0, 30},
    };
    for (const Case& c : cases) {
        LevelDescription level;
        level.GuestsGoalType = c.type;
        level.GuestsGoal = c.goal;
        level.GuestsGoalLimit = c.limit;
        LevelStartValues start;
        start.guests = c.startGuests;
        EXPECT_EQ(c.expected, ComputeGuestsGoal(level, start)) << c.type << " " << c.goal << " " << c.limit;
    }
}

// Goals beyond the int range (a garbled levels file) saturate; the conversion never overflows.
TEST(LevelGoalsTest, GuestsGoalSaturates) {
    struct Case {
        int type;
        float goal;
        int startGuests;
        int expected;
    };
    // NaN gives 0. A percentage of an extreme start count saturates too: 150% of INT_MIN holds at
    // INT_MIN, and 1e9% of ten million holds at INT_MAX.
    const Case cases[] = {
        {GoalAmount, 1e30f, 0, std::numeric_limits<int>::max()},
        {GoalAmount, -1e30f, 0, std::numeric_limits<int>::min()},
        {GoalAmount, std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {GoalPercent, 150.0f, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {GoalPercent, 1e9f, 10000000, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        LevelDescription level;
        level.GuestsGoalType = c.type;
        level.GuestsGoal = c.goal;
        LevelStartValues start;
        start.guests = c.startGuests;
        EXPECT_EQ(c.expected, ComputeGuestsGoal(level, start)) << c.type << " " << c.goal << " " << c.startGuests;
    }
}

TEST(LevelGoalsTest, BankAccountGoal) {
    struct Case {
        int type;
        float goal;
        std::int64_t startBank;
        std::int64_t startDaily;
        std::int64_t expected;
    };
    // Results below the third argument, 10000, come out as 10000: 120% of 5000 is 6000 but yields
    // 10000, while 120% of 20000 gives 24000. STABLE returns the start balance 1234 and ignores
    // the goal.
    const Case cases[] = {
        {GoalAmount, 2500.7f, 0, 0, 2500},
        {GoalPercent, 120.0f, 5000, 0, 10000},
        {GoalPercent, 120.0f, 20000, 0, 24000},
        {GoalStable, 999.0f, 1234, 50, 1234},
        {GoalDailyPercent, 110.0f, 20000, 300, 25000},
        {GoalDailyPercent, 110.0f, 100, 5, 10000},
        // 64-bit arithmetic: no overflow on large balances.
        {GoalPercent, 150.0f, 4000000000000LL, 0, 6000000000000LL},
    };
    for (const Case& c : cases) {
        LevelDescription level;
        level.BankAccountGoalType = c.type;
        level.BankAccountGoal = c.goal;
        LevelStartValues start;
        start.bankAccount = c.startBank;
        start.dailyProfit = c.startDaily;
        EXPECT_EQ(c.expected, ComputeBankAccountGoal(level, start, 10000)) << c.type << " " << c.startBank;
    }
}

TEST(LevelGoalsTest, DailyIncomeGoalRoundsToHundreds) {
    struct Case {
        bool has;
        int type;
        float goal;
        std::int64_t startDaily;
        std::int64_t expected;
    };
    // The result rounds to the nearest hundred, with half going up. 125% of 1234 is 1542.5, giving
    // 1500; 1550 gives 1600 and 1549 gives 1500. STABLE uses the start value 1550 regardless of
    // the goal 0, and without a daily-income goal the result is 0.
    const Case cases[] = {
        {true, LevelDescription::kDailyIncomePercent, 125.0f, 1234, 1500},
        {true, LevelDescription::kDailyIncomePercent, 100.0f, 1550, 1600},
        {true, LevelDescription::kDailyIncomePercent, 100.0f, 1549, 1500},
        {true, LevelDescription::kDailyIncomeStable, 0.0f, 1550, 1600},
        {false, LevelDescription::kDailyIncomePercent, 125.0f, 1234, 0},
    };
    for (const Case& c : cases) {
        LevelDescription level;
        level.HasDailyIncome = c.has;
        level.DailyIncomeType = c.type;
        level.DailyIncome = c.goal;
        LevelStartValues start;
        start.dailyProfit = c.startDaily;
        EXPECT_EQ(c.expected, ComputeDailyIncomeGoal(level, start)) << c.startDaily;
    }
}

TEST(LevelGoalsTest, AttractivityGoalAndStars) {
    LevelDescription level;
    level.Attractivity = 60.0f;
    LevelStartValues start;
    start.attractivity = 42.0f;
    // The level's goal holds unless it is stable; then the start attractivity 42 becomes the goal.
    EXPECT_EQ(60.0f, ComputeAttractivityGoal(level, start));
    level.AttractivityStable = true;
    EXPECT_EQ(42.0f, ComputeAttractivityGoal(level, start));

    // The table matches one star per full 20 points, held between 0 and 5: 59.9 gives 2, 60 gives
    // 3, and 250 still gives 5.
    const std::pair<float, int> stars[] = {{-5.0f, 0}, {0.0f, 0},  {19.9f, 0}, {20.0f, 1},  {59.9f, 2},
                                           {60.0f, 3}, {79.9f, 3}, {99.9f, 4}, {100.0f, 5}, {250.0f, 5}};
    for (const auto& [value, expected] : stars) EXPECT_EQ(expected, AttractivityToStars(value)) << value;
}

TEST(LevelGoalsTest, ExpertDate) {
    // The text gives the day first, then the month, separated by a comma.
    const ExpertDate june15 = ExpertDate::Parse(L"15,6");
    EXPECT_EQ(6, june15.month);
    EXPECT_EQ(15, june15.day);
    struct Case {
        int month;
        int day;
        bool earned;
    };
    // IsReachedBy takes the month, then the day, and is true on or before June 15.
    for (const Case& c :
         {Case{6, 15, true}, Case{6, 16, false}, Case{5, 31, true}, Case{7, 1, false}, Case{1, 1, true}}) {
        EXPECT_EQ(c.earned, june15.IsReachedBy(c.month, c.day)) << c.month << "/" << c.day;
    }
    // A missing part, an extra part, a non-number or another separator leaves the date unset, and
    // an unset date is never reached.
    for (const wchar_t* text : {L"", L"15", L"15,6,1", L"x,6", L"15;6"}) {
        const ExpertDate none = ExpertDate::Parse(text);
        EXPECT_FALSE(none.IsSet()) << text;
        EXPECT_FALSE(none.IsReachedBy(1, 1)) << text;
    }
}

TEST(LevelGoalsTest, LevelEndMoney) {
    // 4.9 profit days left pay 4 days of profit; tax 20% of balance plus bonus.
    LevelEndMoney money = ComputeLevelEndMoney(600.0f, 600.0f - 4.9f * 15.0f, 15.0f, 250, 10000, 20);
    // (600 - 526.5) / 15 is 4.9 days, and 4 whole days of 250 make the 1000 bonus. Tax is 20% of
    // 10000 + 1000, so 2200, leaving 8800.
    EXPECT_EQ(1000, money.bonus);
    EXPECT_EQ(2200, money.tax);
    EXPECT_EQ(8800, money.total);

    // A loss pays no bonus.
    money = ComputeLevelEndMoney(600.0f, 300.0f, 15.0f, -50, 1000, 20);
    EXPECT_EQ(0, money.bonus);
    // 20% of the 1000 balance is 200.
    EXPECT_EQ(200, money.tax);

    // An overrun year leaves no days rather than negative ones.
    money = ComputeLevelEndMoney(600.0f, 700.0f, 15.0f, 250, 1000, 20);
    // 700 is past 600, so no days remain and no bonus is paid; the total is 1000 less its 200 tax.
    EXPECT_EQ(0, money.bonus);
    EXPECT_EQ(800, money.total);

    // A debt is not taxed into a payment to the player.
    money = ComputeLevelEndMoney(600.0f, 600.0f, 15.0f, 0, -5000, 20);
    // A negative balance leaves the tax at 0 and the total equal to the debt.
    EXPECT_EQ(0, money.tax);
    EXPECT_EQ(-5000, money.total);
}

} // namespace
} // namespace CityCore
