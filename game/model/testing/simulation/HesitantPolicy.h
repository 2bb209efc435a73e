#pragma once
// A slower, less careful player: the greedy player's choices, but it looks at
// the city only after a pause, as a person reading it would (seeded), orders
// one thing at a time, and does not plan ahead at the first try of a level:
// the to-dos wait until the goals are reached, and money is sought with any
// leisure building. A level played again is known and planned like the
// greedy player does.

#include <cstdint>
#include <random>

#include "model/testing/simulation/GreedyPolicy.h"

namespace CityCore::sim {

class HesitantPolicy : public GreedyPolicy {
public:
    // Every look at the city follows the last one after minPause..maxPause
    // game seconds.
    explicit HesitantPolicy(std::uint32_t seed, float minPause = 4.0f, float maxPause = 8.0f);

    void OnLevelStart(SimDriver& driver) override;
    void OnFrame(SimDriver& driver) override;

private:
    std::mt19937 m_random;
    std::uniform_real_distribution<float> m_pause;
    float m_nextLook = 0;
};

} // namespace CityCore::sim
