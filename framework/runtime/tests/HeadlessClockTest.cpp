// The headless platform's clock: the program's time follows the frames of the newest run's platform and never
// goes back, whatever the program sleeps.
#include <gtest/gtest.h>

#include <memory>

#include "core/System.h"
#include "runtime/testing/HeadlessPlatform.h"

namespace vux {
namespace {

constexpr double kFrameSeconds = 0.05;

void PumpFrames(RuntimePlatform& platform, int frames) {
    bool wait = false;
    for (int i = 0; i < frames; ++i) platform.Pump(wait, true);
}

TEST(HeadlessClockTest, TheNextRunsPlatformKeepsTheClockWhenTheLastOneGoesAfterIt) {
    // As a test of several starts makes them: the next run's platform exists before the last one is gone.
    auto last = std::make_unique<test::HeadlessPlatform>();
    RuntimePlatform lastRun = last->Platform();
    PumpFrames(lastRun, 3);
    auto next = std::make_unique<test::HeadlessPlatform>();
    next->SetFrameSeconds(kFrameSeconds);
    RuntimePlatform nextRun = next->Platform();
    PumpFrames(nextRun, 1);
    last.reset();

    System& system = System::Instance();
    const double start = system.GetTime();
    PumpFrames(nextRun, 20);
    EXPECT_NEAR(system.GetTime() - start, 20 * kFrameSeconds, 0.0015);
}

TEST(HeadlessClockTest, ASleepPassesInsideItsFrameOrEndsItAndTimeNeverGoesBack) {
    struct Case {
        double sleep;
        // The time the frame after the sleep ends at, from the frame before it.
        double frameEnds;
    };
    const Case cases[] = {{0.0, kFrameSeconds}, {0.001, kFrameSeconds}, {0.049, kFrameSeconds}, {0.2, 0.2}, {1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sleep);
        test::HeadlessPlatform headless;
        headless.SetFrameSeconds(kFrameSeconds);
        RuntimePlatform run = headless.Platform();
        PumpFrames(run, 2);
        System& system = System::Instance();
        const double before = system.GetTime();
        system.Sleep(c.sleep);
        const double slept = system.GetTime();
        EXPECT_NEAR(slept - before, c.sleep, 0.0015);
        PumpFrames(run, 1);
        const double frameEnd = system.GetTime();
        EXPECT_NEAR(frameEnd - before, c.frameEnds, 0.0015);
        EXPECT_GE(frameEnd, slept);
        PumpFrames(run, 1);
        EXPECT_NEAR(system.GetTime() - frameEnd, kFrameSeconds, 0.0015);
    }
}

} // namespace
} // namespace vux
