// Tests of the mixing timer, the update list and pausing and unpausing while the mixing thread ticks
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "mix/MixClock.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "output/CallbackTimer.h"
#include "output/CriticalSection.h"
#include "output/KestDirectSoundPlayer.h"
#include "output/KestDirectSoundSystem.h"
#include "output/NullOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "output/UpdateList.h"
#include "testing/MixTestSources.h"

using namespace Kest;
using Clock = std::chrono::steady_clock;

namespace {

class cCountingUpdate : public cIUpdate {
public:
    int Update() override {
        if (mTicks.fetch_add(1) == 0) mFirst = Clock::now();
        if (mThrowEvery && mTicks % mThrowEvery == 0) throw std::runtime_error("tick failed");
        return 0;
    }
    std::atomic<int> mTicks{0};
    Clock::time_point mFirst;
    int mThrowEvery = 0;
};

template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!pred()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST(OutputTimer, FirstTickIsImmediate) {
    cCountingUpdate counter;
    cCallbackTimer timer;
    // A period of two minutes: a timer that waited a period before its first tick would tick only after it.
    timer.Init(&counter, 120000);
    const auto start = Clock::now();
    ASSERT_EQ(timer.Start(), 0);
    ASSERT_TRUE(WaitFor([&] { return counter.mTicks > 0; }, std::chrono::seconds(60)));
    timer.Stop();
    EXPECT_LT(counter.mFirst - start, std::chrono::seconds(60));
    EXPECT_EQ(counter.mTicks, 1);
}

TEST(OutputTimer, TicksAboutFiftyTimesASecondAndSurvivesFailingTicks) {
    cCountingUpdate counter;
    counter.mThrowEvery = 7;
    cCallbackTimer timer;
    timer.Init(&counter, 20);
    const auto start = Clock::now();
    ASSERT_EQ(timer.Start(), 0);
    // Ticking goes on past the failing ones (a minute at most: a bound for a timer that stopped, not a measure).
    EXPECT_TRUE(WaitFor([&] { return counter.mTicks >= 2 * counter.mThrowEvery; }, std::chrono::seconds(60)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    timer.Stop();
    const auto ran = Clock::now() - start;
    const int ticks = counter.mTicks;
    // One tick at the start and one a period after: missed deadlines coalesce, so never more, however long the
    // machine kept the thread from running.
    EXPECT_GE(ticks, 2 * counter.mThrowEvery);
    EXPECT_LE(ticks, 1 + static_cast<int>(ran / std::chrono::milliseconds(20)) + 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(counter.mTicks, ticks);
}

TEST(OutputTimer, StopRacingATickNeverDeadlocks) {
    // Each tick takes the audio lock and works a little, as a refill does,
    // while another thread also takes the lock; Stop lands at every point of a tick.
    struct cBusyTick : cIUpdate {
        int Update() override {
            ++mStarted;
            cAutoCriticalSection lock(GetAudioLock());
            const auto until = Clock::now() + std::chrono::microseconds(200);
            while (Clock::now() < until) {
            }
            ++mTicks;
            return 0;
        }
        std::atomic<int> mTicks{0};
        std::atomic<int> mStarted{0};
    } busy;
    std::atomic<bool> done{false};
    std::thread game([&] {
        while (!done) {
            {
                cAutoCriticalSection lock(GetAudioLock());
                const auto until = Clock::now() + std::chrono::microseconds(30);
                while (Clock::now() < until) {
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    for (int i = 0; i < 1000; ++i) {
        cCallbackTimer timer;
        timer.Init(&busy, 1);
        ASSERT_EQ(timer.Start(), 0);
        if (i % 3 == 1) std::this_thread::sleep_for(std::chrono::microseconds(100 + i % 200));
        if (i % 3 == 2) {
            // Stop with a tick in progress.
            const int started = busy.mStarted;
            ASSERT_TRUE(WaitFor([&] { return busy.mStarted != started; }, std::chrono::seconds(10)))
                << "no tick started in round " << i;
        }
        // Even rounds stop explicitly, odd rounds through the destructor. Never
        // while holding the audio lock: the tick needs it (shutdown stops the
        // timer before taking the lock).
        if (i % 2 == 0) {
            EXPECT_EQ(timer.Stop(), 0);
        }
    }
    done = true;
    game.join();
    EXPECT_GE(busy.mTicks, 333);
}

TEST(OutputUpdateList, ChangesDuringATickWaitForItsEnd) {
    cUpdateList list;
    struct cItem : cIUpdate {
        std::function<void()> mAction;
        int mCalls = 0;
        int Update() override {
            ++mCalls;
            if (mAction) mAction();
            return 0;
        }
    } a, b, c;
    list.Add(&a);
    list.Add(&b);
    // a removes b (later in the list: still called this tick) and adds c (first called next tick).
    a.mAction = [&] {
        list.Remove(&b);
        list.Add(&c);
    };
    list.Tick();
    EXPECT_EQ(a.mCalls, 1);
    EXPECT_EQ(b.mCalls, 1);
    EXPECT_EQ(c.mCalls, 0);
    a.mAction = nullptr;
    list.Tick();
    EXPECT_EQ(b.mCalls, 1);
    EXPECT_EQ(c.mCalls, 1);
    // Duplicates are allowed; a removal removes every occurrence.
    list.Add(&c);
    list.Tick();
    EXPECT_EQ(c.mCalls, 3);
    list.Remove(&c);
    EXPECT_FALSE(list.Contains(&c));
    // A removal and a re-addition during one tick keep the item, in the order asked.
    a.mAction = [&] {
        list.Remove(&b);
        list.Add(&b);
    };
    list.Add(&b);
    list.Tick();
    a.mAction = nullptr;
    EXPECT_TRUE(list.Contains(&b));
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
}

TEST(OutputStorm, PauseAndUnpauseWhileTheMixingThreadTicks) {
    // Real threads and the real-time null sink; meant to run under ThreadSanitizer too.
    SetOutputDeviceFactory([] { return std::unique_ptr<cIOutputDevice>(std::make_unique<cNullOutputDevice>()); });
    KestMix::cMixRoot::Init();
    KestMix::cWaveSourceReader reader(KestMix::cMixRoot::Get()->GetMasterBus(), KestMix::kMasterFormat);
    auto voice = std::make_unique<Kest::test::cTestVoice>(Kest::test::Ramp(441000), 2);
    {
        cAutoCriticalSection lock(GetAudioLock());
        voice->Play(Kest::kTimeNow);
    }
    ASSERT_EQ(cKestDirectSoundSystem::Init(nullptr), 0);
    cKestDirectSoundSystem* system = cKestDirectSoundSystem::Get();
    auto player = std::make_unique<cKestDirectSoundPlayer>(system);
    ASSERT_EQ(player->Init(&reader), 0);
    ASSERT_EQ(player->Play(), 0);
    ASSERT_EQ(system->Start(), 0);
    for (int i = 0; i < 2000; ++i) {
        if (i % 2 == 0)
            player->Pause();
        else
            player->Play();
        if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The storm ended with an unpause: the mixing thread goes on mixing (a minute at most: a bound for a thread
    // that never runs, not a measure).
    EXPECT_TRUE(WaitFor([] { return KestMix::GetMixClock() > 0; }, std::chrono::minutes(1)));
    system->Stop();
    // The player is in the list exactly once.
    EXPECT_EQ(system->GetOutputList().Size(), 1u);
    player.reset();
    cKestDirectSoundSystem::Shutdown();
    voice.reset();
    KestMix::cMixRoot::Shutdown();
    SetOutputDeviceFactory(nullptr);
}
