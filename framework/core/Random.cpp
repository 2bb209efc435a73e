// The framework's process-wide 15-bit random generator and its free functions
#include "core/Random.h"

namespace vux {

Random& GetRandom() {
    static Random generator;
    return generator;
}

int Rand() { return GetRandom().Next(); }

void SeedRand(std::uint32_t seed) { GetRandom().Seed(seed); }

float RandomFraction() { return GetRandom().NextFraction(); }

float RandomBetween(float low, float high) { return low + (high - low) * RandomFraction(); }

} // namespace vux
