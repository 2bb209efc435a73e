// Tests of the nodes' random draws from a seed and their ranges, and of the replaceable wall clock
#include <gtest/gtest.h>

#include "sounds/RandomNumbers.h"
#include "sounds/WallClock.h"

using namespace Kest;

TEST(SoundsRandomNumbers, DrawsFollowTheFifteenBitSequenceOfTheSeed) {
    // The generator's well-known first draws for seed 1.
    SeedRandomNumbers(1);
    const uint32_t d[] = {41, 18467, 6334, 26500, 19169};
    EXPECT_EQ(RandomNumber(), (d[0] << 30) | (d[1] << 15) | d[2]);
    EXPECT_DOUBLE_EQ(RandomBetween(0.5, 1.0), 0.5 + d[3] / 32767.0 * 0.5);
    EXPECT_DOUBLE_EQ(RandomBetween(2.0, 2.0), 2.0);
    // Reseeding repeats the sequence: nothing else draws behind the nodes' back.
    SeedRandomNumbers(1);
    EXPECT_EQ(RandomNumber(), (d[0] << 30) | (d[1] << 15) | d[2]);
}

TEST(SoundsRandomNumbers, BetweenStaysInsideItsRangeEitherWayRound) {
    SeedRandomNumbers(12345);
    for (int i = 0; i < 2000; ++i) {
        const double up = RandomBetween(0.5, 1.0);
        ASSERT_GE(up, 0.5);
        ASSERT_LE(up, 1.0);
        const double down = RandomBetween(0.75, 0.25);
        ASSERT_GE(down, 0.25);
        ASSERT_LE(down, 0.75);
    }
}

TEST(SoundsWallClock, AnInjectedSourceReplacesTheSteadyClockUntilRemoved) {
    uint32_t now = 0xFFFFFFF0u;
    SetWallClockSource([&] { return now; });
    EXPECT_EQ(GetWallClockMilliseconds(), 0xFFFFFFF0u);
    now += 0x20; // wraps like the system's millisecond timer
    EXPECT_EQ(GetWallClockMilliseconds(), 0x10u);
    SetWallClockSource({});
    const uint32_t a = GetWallClockMilliseconds();
    const uint32_t b = GetWallClockMilliseconds();
    EXPECT_LE(static_cast<uint32_t>(b - a), 1000u);
}
