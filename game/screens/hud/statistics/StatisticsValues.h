#pragma once
// The statistics panel's figures that are pure arithmetic: the occupancy bar's steps and the profit day's progress.

namespace Tidewell {

// The share of the guests in the capacity, in tenths: 0 for none, 0.1 below 12 %, 0.2 below 23 % … 0.9 below 100 %,
// else 1; no capacity gives 0.
float OccupancyFill(int guests, int capacity);
// How far the running profit day has come, 0 to below 1.
float ProfitDayProgress(float yearTime, float dayDuration);

} // namespace Tidewell
