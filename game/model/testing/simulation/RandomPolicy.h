#pragma once
// A player who does random legal things, from a seed: orders buildings of any
// type on free plots, paints, upgrades, demolishes, cancels planned tasks,
// orders then cancels at once, pays services and asks for landmark parts.
// Each order-then-cancel is checked to leave money, permits and the queue as
// they were; the first violation is kept for the test to report.

#include <cstdint>
#include <random>
#include <string>

#include "model/testing/simulation/SimPolicy.h"

namespace CityCore::sim {

class RandomPolicy : public SimPolicy {
public:
    explicit RandomPolicy(std::uint32_t seed, float actInterval = 1.0f) : m_random(seed), m_actInterval(actInterval) {}

    void OnLevelStart(SimDriver& driver) override;
    void OnFrame(SimDriver& driver) override;

    const std::string& GetFault() const { return m_fault; }
    int GetActions() const { return m_actions; }

private:
    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    void Fault(const std::string& what) {
        if (m_fault.empty()) m_fault = what;
    }
    void OrderAndCancel(SimDriver& driver);

    std::mt19937 m_random;
    float m_actInterval;
    float m_nextAct = 0;
    int m_actions = 0;
    std::string m_fault;
};

} // namespace CityCore::sim
