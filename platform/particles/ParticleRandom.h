#pragma once
// A small seeded generator (xorshift32): the same seed gives the same effect on every machine.

#include <cstdint>

namespace PyroParticles::impl {

class ParticleRandom {
public:
    explicit ParticleRandom(std::uint32_t seed = 1) { Seed(seed); }
    // Seed 0 would stick at 0 forever; it is taken as another fixed value.
    void Seed(std::uint32_t seed) { m_state = seed != 0 ? seed : 0x9E3779B9u; }

    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    // Uniform in [-1, 1).
    float Signed() { return Unit() * 2.0f - 1.0f; }

private:
    std::uint32_t m_state = 1;
};

} // namespace PyroParticles::impl
