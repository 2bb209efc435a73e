// The largest patch tree started again and again by the game thread while the real mixing thread plays, for
// seconds of wall time: the sink's underruns, which depend on the machine being free to run the mixing thread
// on time. The work each start does under the audio lock is checked in system_event_lock_hold_tests.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "output/CriticalSection.h"
#include "system/cKestSoundSystem.h"
#include "testing/BigTreeFixture.h"

using namespace Kest;

namespace {

using Clock = std::chrono::steady_clock;

// Keeps one core busy until it goes.
class cCpuLoad {
public:
    cCpuLoad()
        : mThread([this] {
              std::uint64_t spin = 0;
              while (!mStop.load(std::memory_order_relaxed)) spin = spin * 6364136223846793005ull + 1;
              mSink.store(spin, std::memory_order_relaxed);
          }) {}
    ~cCpuLoad() {
        mStop.store(true);
        mThread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::atomic<std::uint64_t> mSink{0};
    std::thread mThread;
};

class EventSoak : public test::BigTreeTest {
protected:
    struct Result {
        int starts = 0;
        uint64_t underruns = 0;
        bool treePlaying = false;
    };

    // Starts the tree afresh every 100 ms (or as soon as the last start is
    // done) with a volume event, with one more core kept busy meanwhile.
    Result Soak(std::chrono::milliseconds length) {
        Result result;
        if (!InitRuntime()) return result;
        cCpuLoad load;
        const Clock::time_point end = Clock::now() + length;
        Clock::time_point next = Clock::now();
        while (Clock::now() < end) {
            std::this_thread::sleep_until(next);
            next += std::chrono::milliseconds(100);
            StartTreeAfresh(result.starts);
            ++result.starts;
            next = std::max(next, Clock::now());
        }
        result.treePlaying = WaitForTreePlaying();
        // Read under the lock: the mixing thread counts while it holds it.
        cAutoCriticalSection lock(GetAudioLock());
        result.underruns = mDevice->GetUnderruns().GetUnderruns();
        std::printf("soak of %lld ms: %d starts, %llu underruns\n", static_cast<long long>(length.count()),
                    result.starts, static_cast<unsigned long long>(result.underruns));
        return result;
    }
};

} // namespace

TEST_F(EventSoak, StartingTheLargestTreeEvery100MsFor20SecondsNeverStarvesTheSink) {
    const Result result = Soak(std::chrono::seconds(20));
    EXPECT_GE(result.starts, 20);
    EXPECT_TRUE(result.treePlaying);
    EXPECT_EQ(result.underruns, 0u);
}

TEST_F(EventSoak, AnAttachStepHeldFor200MsIsHeardAsUnderruns) {
    // Longer than the ring's 186 ms: the proof that the soak above would notice a stall.
    cKestSoundSystem::SetAttachDelay(std::chrono::milliseconds(200));
    const Result result = Soak(std::chrono::seconds(2));
    EXPECT_GE(result.starts, 2);
    EXPECT_GT(result.underruns, 0u);
}
