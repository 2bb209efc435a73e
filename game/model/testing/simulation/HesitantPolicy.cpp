#include "model/testing/simulation/HesitantPolicy.h"

#include "model/testing/simulation/SimDriver.h"

namespace CityCore::sim {

HesitantPolicy::HesitantPolicy(std::uint32_t seed, float minPause, float maxPause, float lookInterval)
    : m_random(seed), m_pause(minPause, maxPause), m_lookInterval(lookInterval) {
    m_todosFirst = false;
}

void HesitantPolicy::OnLevelStart(SimDriver& driver) {
    GreedyPolicy::OnLevelStart(driver);
    // A new level is read first, as after an order.
    m_nextLook = m_pause(m_random);
}

void HesitantPolicy::OnFrame(SimDriver& driver) {
    if (driver.GetLevelTime() < m_nextLook) return;
    m_nextLook = driver.GetLevelTime() + (Think(driver) ? m_pause(m_random) : m_lookInterval);
}

} // namespace CityCore::sim
