// Tests of the arrangement fade ramp: squared linear fades out and in, no length, a start in the past
#include <gtest/gtest.h>

#include "music/FadeRamp.h"

using Kest::cFadeRamp;

// A 500 ms fade spans 22050 frames at the 44100 rate the loop assumes. Advancing to the start time
// itself reports kIdle, because the ramp moves only on times later than the start.
TEST(FadeRamp, FadeOutIsTheSquareOfALinearRampOverItsLength) {
    cFadeRamp ramp;
    ramp.Start(500.0f, true, true, 1000);
    EXPECT_FLOAT_EQ(ramp.Gain(), 1.0f);
    EXPECT_EQ(ramp.Advance(1000), cFadeRamp::eStep::kIdle); // not later than the start
    // Steps of 882 frames, one per pass, are used here. At k = 11025 the level is 0.5 and the gain
    // is 0.25, since the gain is the square of the linear level.
    for (std::uint64_t k = 882; k < 22050; k += 882) {
        ASSERT_EQ(ramp.Advance(1000 + k), cFadeRamp::eStep::kMoving) << k;
        const double level = 1.0 - static_cast<double>(k) / 22050.0;
        EXPECT_NEAR(ramp.Level(), level, 1e-9) << k;
        EXPECT_FLOAT_EQ(ramp.Gain(), static_cast<float>(level * level)) << k;
    }
    EXPECT_EQ(ramp.Advance(1000 + 22050), cFadeRamp::eStep::kEnded);
    EXPECT_EQ(ramp.Level(), 0.0);
    EXPECT_EQ(ramp.Gain(), 0.0f);
    EXPECT_TRUE(ramp.StopAfter());
    EXPECT_FALSE(ramp.IsRunning());
    EXPECT_EQ(ramp.Advance(100000), cFadeRamp::eStep::kIdle);
}

// 100 ms is 4410 frames, so halfway at 2205 the level is 0.5 and the gain is 0.25.
TEST(FadeRamp, FadeInRisesToFullLevel) {
    cFadeRamp ramp;
    ramp.Start(100.0f, false, false, 0);
    EXPECT_EQ(ramp.Gain(), 0.0f);
    EXPECT_EQ(ramp.Advance(2205), cFadeRamp::eStep::kMoving);
    EXPECT_NEAR(ramp.Level(), 0.5, 1e-9);
    EXPECT_FLOAT_EQ(ramp.Gain(), 0.25f);
    EXPECT_EQ(ramp.Advance(4410), cFadeRamp::eStep::kEnded);
    EXPECT_EQ(ramp.Level(), 1.0);
    EXPECT_FALSE(ramp.StopAfter());
}

// Zero and negative lengths behave alike. The ramp runs, stays idle at its start, and ends
// outright on any later time.
TEST(FadeRamp, NoLengthEndsAtTheFirstStepAfterTheStart) {
    for (float length : {0.0f, -5.0f}) {
        cFadeRamp ramp;
        ramp.Start(length, true, true, 500);
        EXPECT_TRUE(ramp.IsRunning());
        EXPECT_EQ(ramp.Advance(500), cFadeRamp::eStep::kIdle);
        EXPECT_EQ(ramp.Advance(501), cFadeRamp::eStep::kEnded);
        EXPECT_EQ(ramp.Gain(), 0.0f);
    }
}

// A time far past start plus length skips every kMoving step and reports kEnded at once.
TEST(FadeRamp, StartInThePastEndsAtOnce) {
    cFadeRamp ramp;
    ramp.Start(500.0f, true, true, 0);
    EXPECT_EQ(ramp.Advance(1000000), cFadeRamp::eStep::kEnded);
}
