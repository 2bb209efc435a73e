#pragma once
// Random draws for the randomising nodes from the runtime's private generator

#include <cstdint>

namespace Kest {

// Draws for the randomising nodes, from the runtime's private 15-bit generator.
// The first draw seeds it with the calendar time unless a seed was set.

// Three draws packed as (d1 << 30) | (d2 << 15) | d3.
std::uint32_t RandomNumber();
// min + draw / 32767 x (max - min), one draw.
double RandomBetween(double min, double max);
// Fixes the sequence (tests, reproducible renders); later draws do not reseed.
void SeedRandomNumbers(std::uint32_t seed);

} // namespace Kest
