// The largest patch tree started again and again by the game thread while the mixing thread plays: the work each
// start and each mixing pass does under the audio lock, in the holder's own CPU time, against the ring's length;
// and that nothing done under the lock blocks, which no measure of time can show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "output/CriticalSection.h"
#include "output/KestDirectSoundPlayer.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/BigTreeFixture.h"
#include "testing/BlockingReport.h"

using namespace Kest;

namespace {

// What the ring holds (16-bit stereo), in nanoseconds of sound.
constexpr std::int64_t kRingNanoseconds =
    static_cast<std::int64_t>(cKestDirectSoundPlayer::kBufferBytes) / 4 * 1'000'000'000 / 44100;

// ThreadSanitizer multiplies the work of every hold several times over, the mixing pass's and the event's alike:
// its run of these tests looks for races, and the bound is checked by the other builds.
#if defined(__SANITIZE_THREAD__)
constexpr bool kBoundTheHold = false;
#else
constexpr bool kBoundTheHold = true;
#endif

class EventLockHold : public test::BigTreeTest {
protected:
    // The longest hold of the audio lock, by any thread, while the tree is started `starts` times, each start
    // heard by the mixing thread before the next.
    std::int64_t LongestHoldOverStarts(int starts) {
        if (!InitRuntime()) return 0;
        GetAudioLock().WatchHolds(true);
        bool played = true;
        for (int start = 0; start < starts; ++start) {
            StartTreeAfresh(start);
            played = WaitForTreePlaying() && played;
        }
        const std::int64_t longest = GetAudioLock().GetLongestHoldNanoseconds();
        GetAudioLock().WatchHolds(false);
        EXPECT_TRUE(played) << "a start of the tree was never heard";
        std::printf("%d starts: the longest hold of the audio lock took %.1f ms of CPU time (the ring: %.1f ms)\n",
                    starts, static_cast<double>(longest) * 1e-6, static_cast<double>(kRingNanoseconds) * 1e-6);
        return longest;
    }
};

} // namespace

TEST_F(EventLockHold, StartingTheLargestTreeHoldsTheAudioLockForLessThanHalfTheRing) {
    // The mixing thread refills the ring only between the holds of others: a hold as long as the ring starves the
    // sink. Measured in CPU time, the work is the same however busy the machine; held under half the ring, it
    // stays within the ring while other work takes half of the core's time.
    const std::int64_t longest = LongestHoldOverStarts(3);
    EXPECT_GT(longest, 0);
    if (kBoundTheHold) {
        EXPECT_LT(longest, kRingNanoseconds / 2);
    }
}

TEST_F(EventLockHold, AnAttachStepHeldFor200MsShowsAsTheLongestHold) {
    // Longer than the ring's 186 ms: the proof that the check above would notice a slow attach step.
    cKestSoundSystem::SetAttachDelay(std::chrono::milliseconds(200));
    EXPECT_GE(LongestHoldOverStarts(1), 200'000'000);
}

TEST_F(EventLockHold, NothingBlocksUnderTheAudioLockWhileTheLargestTreeStartsPlaysAndStops) {
    // A hold that waits (on a file, a sleep, another lock or thread) takes no CPU time and passes the bound above,
    // yet starves the sink as long as it waits. Each blocking call of the runtime names itself, and a sleep anywhere
    // in the test program is seen: whatever the load, none may come while its thread holds the audio lock, from the
    // start-up's loading of the archive through the starts, the mixing passes and the shut-down.
    test::cBlockingCapture blocking;
    LongestHoldOverStarts(3);
    cTavoRuntime::Shutdown();
    EXPECT_THAT(blocking.Calls(), ::testing::IsEmpty()) << "blocking calls under the audio lock";
}
