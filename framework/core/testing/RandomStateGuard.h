#pragma once
// Restores the framework's random generator after a test seeds it, on every way out.

#include <cstdint>

#include "core/Random.h"

namespace vux::test {

class RandomStateGuard {
public:
    RandomStateGuard() : m_state(GetRandom().GetState()) {}
    ~RandomStateGuard() { GetRandom().Seed(m_state); }
    RandomStateGuard(const RandomStateGuard&) = delete;
    RandomStateGuard& operator=(const RandomStateGuard&) = delete;

private:
    std::uint32_t m_state;
};

} // namespace vux::test
