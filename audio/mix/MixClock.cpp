// The mix clock: frames mixed since load, advanced by the mixing pass
#include "mix/MixClock.h"

#include <atomic>

namespace KestMix {

namespace {
// Written only by the mixing pass under the audio lock; atomic so that a
// diagnostic read from another thread is never torn.
std::atomic<uint64_t> gMixClock{0};
} // namespace

uint64_t GetMixClock() { return gMixClock.load(std::memory_order_relaxed); }

void AdvanceMixClock(uint64_t frames) { gMixClock.fetch_add(frames, std::memory_order_relaxed); }

void ResetMixClock() { gMixClock.store(0, std::memory_order_relaxed); }

} // namespace KestMix
