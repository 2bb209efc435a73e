#pragma once
// Fixture of the suites that end a running game's year: a start balance and a tax of their own, and the year ended
// as the running game ends it.

#include <cstdint>

#include "model/testing/GameTest.h"

namespace CityCore::test {

class YearEndGameTest : public GameTest {
protected:
    static constexpr std::int64_t kStartBalance = 500;
    // The balance the solved year pays into, and what is left after its 10 % tax (no profit, so no bonus).
    static constexpr std::int64_t kBeforeTax = 1000500;
    static constexpr std::int64_t kAfterTax = 900450;

    // The project starts with kStartBalance and taxes 10 %.
    void SetUp() override;

    // Plays the current level to its end, won or lost, as the running game does; the popup would show now.
    static void EndYear(PlayCity& city, bool won);
};

} // namespace CityCore::test
