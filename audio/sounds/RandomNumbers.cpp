// Draws for the randomising nodes, seeded from the calendar time on first use
#include "sounds/RandomNumbers.h"

#include <atomic>
#include <ctime>

#include "base/KestRandom.h"

namespace Kest {

namespace {

// Set by whichever comes first: the first draw, or an explicit seed.
std::atomic<bool> gSeeded{false};

int Draw() {
    bool expected = false;
    // Only the caller that flips the flag from false seeds from the clock. After SeedRandomNumbers
    // the exchange fails, so the chosen seed stands.
    if (gSeeded.compare_exchange_strong(expected, true)) KestSeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
    return KestRandom();
}

} // namespace

std::uint32_t RandomNumber() {
    const auto d1 = static_cast<std::uint32_t>(Draw());
    const auto d2 = static_cast<std::uint32_t>(Draw());
    const auto d3 = static_cast<std::uint32_t>(Draw());
    // With 15-bit draws, d1 keeps only its low two bits at 30 and 31. The three fields never
    // overlap.
    return (d1 << 30) | (d2 << 15) | d3;
}

// A draw of 0 gives min and a draw of kKestRandMax gives max, so both ends can occur. For 0.8 to
// 1.2, a half-range draw gives 1.0.
double RandomBetween(double min, double max) { return min + Draw() / static_cast<double>(kKestRandMax) * (max - min); }

void SeedRandomNumbers(std::uint32_t seed) {
    // The flag is set first, so a draw racing this call does not seed from the clock afterwards.
    gSeeded.store(true);
    KestSeedRandom(seed);
}

} // namespace Kest
