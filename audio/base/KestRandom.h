#pragma once
// The runtime's private 15-bit random generator, apart from the game's rand/srand

#include <cstdint>

namespace Kest {

// The runtime's private 15-bit generator (values 0..32767). It never touches
// the C library's rand/srand, whose sequence belongs to the game.
inline constexpr int kKestRandMax = 32767;

void KestSeedRandom(std::uint32_t seed);
int KestRandom();

} // namespace Kest
