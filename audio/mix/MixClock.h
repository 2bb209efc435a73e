#pragma once
// The mix clock, the runtime's time base in frames mixed by the master bus

#include <cstdint>

namespace KestMix {

// Frames mixed by the master bus since load: the time base of the whole runtime.
uint64_t GetMixClock();
void AdvanceMixClock(uint64_t frames);
void ResetMixClock();

// The mix clock as the signed time the players and clips schedule with.
inline int64_t MixClockNow() { return static_cast<int64_t>(GetMixClock()); }

} // namespace KestMix
