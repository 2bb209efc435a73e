// The statistics panel's figures that are pure arithmetic.
#include "game/screens/hud/statistics/StatisticsValues.h"

#include <cmath>

namespace Tidewell {

float OccupancyFill(int guests, int capacity) {
    // Truncating integer percent in long long so guests × 100 cannot overflow: 11 of 100 guests
    // gives 11, below 12, so 0.1; 12 gives 0.2.
    const long long percent = capacity > 0 ? static_cast<long long>(guests) * 100 / capacity : 0;
    if (percent <= 0) return 0.0f;
    constexpr int kThresholds[] = {12, 23, 34, 45, 56, 67, 78, 89, 100};
    for (int step = 0; step < 9; ++step)
        if (percent < kThresholds[step]) return static_cast<float>(step + 1) / 10.0f;
    return 1.0f;
}

float ProfitDayProgress(float yearTime, float dayDuration) {
    // The negated test also returns 0 for a NaN duration.
    if (!(dayDuration > 0.0f)) return 0.0f;
    // Whole days are dropped: a yearTime of 7.5 with days of 2 is 3.75 days, so 0.75.
    const float days = yearTime / dayDuration;
    return days - std::floor(days);
}

} // namespace Tidewell
