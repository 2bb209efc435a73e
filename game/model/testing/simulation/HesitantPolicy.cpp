// The hesitant player: pauses between looks at the city, one order at a time, no planning at a first try
#include "model/testing/simulation/HesitantPolicy.h"

#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/work/PlayActor.h"

namespace CityCore::sim {

HesitantPolicy::HesitantPolicy(std::uint32_t seed, float minPause, float maxPause)
    : m_random(seed), m_pause(minPause, maxPause) {
    m_plansAhead = false;
}

void HesitantPolicy::OnLevelStart(SimDriver& driver) {
    GreedyPolicy::OnLevelStart(driver);
    // A level played again is known: its to-dos are planned in from the start.
    m_plansAhead = driver.GetCity().GetLevel()->TryCounter > 1;
    // A new level is read first, as after an order.
    m_nextLook = m_pause(m_random);
}

void HesitantPolicy::OnFrame(SimDriver& driver) {
    if (driver.GetLevelTime() < m_nextLook) return;
    // One thing at a time: the next order waits until the character is free.
    if (driver.GetCity().GetActor()->GetTaskCount() > 0) {
        Tend(driver);
        m_nextLook = driver.GetLevelTime() + m_pause(m_random);
        return;
    }
    Think(driver);
    m_nextLook = driver.GetLevelTime() + m_pause(m_random);
}

} // namespace CityCore::sim
