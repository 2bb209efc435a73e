// Tests of the SDL sink on SDL's dummy driver: its callback drains the ring only while playing
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "mix/WaveFormat.h"
#include "output/sdl/SdlOutputDevice.h"
#include "testing/EnvironmentGuard.h"

using namespace Kest;

// SDL's "dummy" driver consumes audio in real time without a sound card, so
// the SDL sink's callback path runs headless.
TEST(OutputSdlSink, CallbackDrainsTheRingOnlyWhilePlaying) {
    std::unique_ptr<cSdlOutputDevice> device;
    {
        bayvane::test::EnvironmentGuard driver("SDL_AUDIODRIVER", "dummy");
        device = cSdlOutputDevice::Open();
    }
    if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here";

    auto ring = device->CreateRing(32768, KestMix::kOutputFormat);
    ASSERT_TRUE(ring);
    uint32_t cursor = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ring->GetPlayCursor(cursor);
    EXPECT_EQ(cursor, 0u); // stopped: silence, no movement

    ring->Play();
    uint32_t moved = 0;
    // A minute at most: a bound for a driver thread that never runs, not a measure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (moved == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ring->GetPlayCursor(moved);
    }
    EXPECT_NE(moved, 0u);
    EXPECT_EQ(moved % 4, 0u);
    ring->Stop();
    uint32_t frozen = 0, later = 0;
    ring->GetPlayCursor(frozen);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ring->GetPlayCursor(later);
    EXPECT_EQ(frozen, later);
    ring.reset();
    device.reset();
}
