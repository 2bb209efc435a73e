// The runtime's private 15-bit linear congruential generator, seeded with 1 until seeded
#include "base/KestRandom.h"

#include <atomic>

namespace Kest {

namespace {

// Seeded with 1 until someone seeds it, as the C library's generator is.
std::atomic<std::uint32_t> gState{1};

} // namespace

void KestSeedRandom(std::uint32_t seed) { gState.store(seed, std::memory_order_relaxed); }

int KestRandom() {
    std::uint32_t state = gState.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!gState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

} // namespace Kest
