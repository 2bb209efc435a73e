// Tests of the framework's random generator: the classic sequence, seeding and unit fractions
#include "core/Random.h"

#include <gtest/gtest.h>

namespace {

// A default-constructed generator gives the same values as one seeded with 1, and reseeding with 1
// restarts that sequence, so 41 comes back as the first value.
TEST(RandomTest, ClassicSequenceFromSeedOne) {
    vux::Random generator;
    // The classic 15-bit generator's first values for seed 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(generator.Next(), value);

    generator.Seed(1);
    EXPECT_EQ(generator.Next(), 41);
}

// Rand and SeedRand share one state: reseeding with the same value replays the same two values.
TEST(RandomTest, SharedGeneratorIsSeedable) {
    vux::SeedRand(12345);
    const int first = vux::Rand();
    const int second = vux::Rand();
    vux::SeedRand(12345);
    EXPECT_EQ(vux::Rand(), first);
    EXPECT_EQ(vux::Rand(), second);
}

// Over 100000 draws RandomFraction must stay within [0, 1] and come within 0.001 of both ends;
// Rand must stay within [0, RandMax].
TEST(RandomTest, FractionsStayInTheUnitRange) {
    vux::SeedRand(7);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float f = vux::RandomFraction();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    for (int i = 0; i < 1000; ++i) {
        const int v = vux::Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, vux::RandMax);
    }
}

} // namespace
