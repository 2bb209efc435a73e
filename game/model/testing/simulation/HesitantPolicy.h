#pragma once
// A slower, less careful player: the greedy player's choices, but after every
// order it pauses a while, as a person reading the city would (seeded), and it
// turns to the to-dos only once the level's goals are reached.

#include <cstdint>
#include <random>

#include "model/testing/simulation/GreedyPolicy.h"

namespace CityCore::sim {

class HesitantPolicy : public GreedyPolicy {
public:
    // After an order the next one waits minPause..maxPause game seconds; a
    // look that orders nothing is repeated after lookInterval.
    explicit HesitantPolicy(std::uint32_t seed, float minPause = 4.0f, float maxPause = 8.0f,
                            float lookInterval = 1.0f);

    void OnLevelStart(SimDriver& driver) override;
    void OnFrame(SimDriver& driver) override;

private:
    std::mt19937 m_random;
    std::uniform_real_distribution<float> m_pause;
    float m_lookInterval;
    float m_nextLook = 0;
};

} // namespace CityCore::sim
