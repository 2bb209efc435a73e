#pragma once
// The arithmetic of a level's goals and of its end: goals from the level's
// description and the city's values when the level began, attractivity stars,
// the expert date and the money paid out when a solved level ends.

#include <cstdint>
#include <string>

namespace CityCore {

class LevelDescription;

// The city's values when the level was set up: the base of the relative goals.
struct LevelStartValues {
    int guests = 0;
    std::int64_t bankAccount = 0;
    std::int64_t dailyProfit = 0; // never negative
    float attractivity = 0.0f;
};

// 0 at or below 0, 5 from 100 on, else the integer part divided by 20.
int AttractivityToStars(float attractivity);

int ComputeGuestsGoal(const LevelDescription& level, const LevelStartValues& start);
std::int64_t ComputeBankAccountGoal(const LevelDescription& level, const LevelStartValues& start,
                                    std::int64_t minPercentGoal);
float ComputeAttractivityGoal(const LevelDescription& level, const LevelStartValues& start);
// 0 without a daily income goal; rounded to hundreds, halves upward.
std::int64_t ComputeDailyIncomeGoal(const LevelDescription& level, const LevelStartValues& start);

// The last day on which a solved level earns the expert point. The setting is
// "day,month"; anything but two integers means no date, which nothing reaches.
struct ExpertDate {
    int month = 0;
    int day = 0;

    static ExpertDate Parse(const std::wstring& text);
    bool IsSet() const { return month != 0 || day != 0; }
    bool IsReachedBy(int solvedMonth, int solvedDay) const;
};

struct LevelEndMoney {
    std::int64_t bonus = 0;
    std::int64_t tax = 0;
    std::int64_t total = 0; // the new balance
};

// The profit of every whole day left in the year as bonus, then the tax on
// balance plus bonus. A year that overran (a long frame, a tutorial holding the
// level) leaves no days, not negative ones, and tax is never paid to the player.
LevelEndMoney ComputeLevelEndMoney(float yearLength, float yearTime, float dayDuration, std::int64_t profit,
                                   std::int64_t balance, std::int64_t taxPercentRate);

} // namespace CityCore
