#pragma once
// The framework's random numbers: a seedable 15-bit generator (0 to 32767),
// the range the game's arithmetic is built on. Program code uses these, never
// the C library's rand().

#include <cstdint>

namespace vux {

inline constexpr int RandMax = 0x7FFF;

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : m_state(seed) {}

    void Seed(std::uint32_t seed) { m_state = seed; }

    // 0 to 32767.
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

    // 0 to 1, both included.
    float NextFraction() { return static_cast<float>(Next()) / static_cast<float>(RandMax); }

    std::uint32_t GetState() const { return m_state; }

private:
    std::uint32_t m_state;
};

// The program's shared generator; seed 1 until seeded.
Random& GetRandom();
int Rand();
void SeedRand(std::uint32_t seed);
// Rand() / 32767, in [0, 1].
float RandomFraction();
// A value in [low, high] from RandomFraction().
float RandomBetween(float low, float high);

} // namespace vux
