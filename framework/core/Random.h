#pragma once
// The framework's random numbers: a seedable 15-bit generator (0 to 32767),
// the range the game's arithmetic is built on. Program code uses these, never
// the C library's rand().

#include <cstdint>

namespace vux {

inline constexpr int RandMax = 0x7FFF;

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : state_(seed) {}

    void Seed(std::uint32_t seed) { state_ = seed; }

    // 0 to 32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

    // 0 to 1, both included.
    float NextFraction() { return static_cast<float>(Next()) / static_cast<float>(RandMax); }

    std::uint32_t GetState() const { return state_; }

private:
    std::uint32_t state_;
};

// The program's shared generator; seed 1 until seeded.
Random& GetRandom();
int Rand();
void SeedRand(std::uint32_t seed);
// Rand() / 32767, in [0, 1].
float RandomFraction();

} // namespace vux
