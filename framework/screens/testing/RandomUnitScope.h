#pragma once
// Replaces the particle emitters' random-position source for a scope and restores it on every way out.

#include <functional>
#include <utility>

#include "screens/tobjects/TParticleEmitter.h"

namespace vux::test {

class RandomUnitScope {
public:
    explicit RandomUnitScope(std::function<float()> unit) : m_saved(TParticleEmitter::RandomUnit()) {
        TParticleEmitter::RandomUnit() = std::move(unit);
    }
    ~RandomUnitScope() { TParticleEmitter::RandomUnit() = m_saved; }
    RandomUnitScope(const RandomUnitScope&) = delete;
    RandomUnitScope& operator=(const RandomUnitScope&) = delete;

private:
    std::function<float()> m_saved;
};

} // namespace vux::test
