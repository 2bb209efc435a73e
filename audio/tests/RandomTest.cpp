// Tests of the runtime's random generator: its sequence, its range, and the C library's left alone
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/KestRandom.h"

namespace {

// Seed 1 must give 41, 18467 and 6334 as the first three draws. Ten thousand draws from another
// seed must each stay within 0 to kKestRandMax.
TEST(KestRandom, FifteenBitSequenceFromSeed) {
    Kest::KestSeedRandom(1);
    EXPECT_EQ(Kest::KestRandom(), 41);
    EXPECT_EQ(Kest::KestRandom(), 18467);
    EXPECT_EQ(Kest::KestRandom(), 6334);
    Kest::KestSeedRandom(12345);
    for (int i = 0; i < 10000; ++i) {
        int value = Kest::KestRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Kest::kKestRandMax);
    }
}

// The test records three C library draws after srand(7), then makes 100 Kest draws after the first
// C draw. Matching values show that KestRandom neither advances nor reseeds the C library
// sequence.
TEST(KestRandom, LeavesTheCLibrarySequenceAlone) {
    std::srand(7);
    int expected[3] = {std::rand(), std::rand(), std::rand()};
    std::srand(7);
    int first = std::rand();
    Kest::KestSeedRandom(99);
    for (int i = 0; i < 100; ++i) Kest::KestRandom();
    EXPECT_EQ(first, expected[0]);
    EXPECT_EQ(std::rand(), expected[1]);
    EXPECT_EQ(std::rand(), expected[2]);
}

} // namespace
