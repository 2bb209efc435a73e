#pragma once
// Calls its callback on a thread of its own, at once and then every period

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "base/cIUpdate.h"
#include "output/CriticalSection.h"

namespace Kest {

// Calls its callback on a thread of its own: at once, then every period.
// Missed deadlines are coalesced into one tick. Stop never waits while
// holding the tick's lock, so it cannot deadlock with a tick in progress.
class cCallbackTimer {
public:
    // The name the timer's thread carries (at most 15 characters).
    static constexpr const char* kThreadName = "tavo-timer";

    cCallbackTimer() = default;
    virtual ~cCallbackTimer();
    cCallbackTimer(const cCallbackTimer&) = delete;
    cCallbackTimer& operator=(const cCallbackTimer&) = delete;

    virtual int Init(cIUpdate* callback, uint32_t periodMs);
    // 0 when the thread runs (or already ran), 1 when it could not be started.
    virtual int Start();
    // Returns once the thread has ended; a tick in progress finishes first.
    virtual int Stop();

    bool IsRunning() const { return mThread.joinable(); }

private:
    void Run();
    void Tick();
    static void RaisePriority();

    uint32_t mPeriod = 100;
    cIUpdate* mCallback = nullptr;
    cCriticalSection mSection; // held during each tick
    std::thread mThread;
    std::mutex mWaitMutex;
    std::condition_variable mWake;
    bool mStopRequested = false;
};

} // namespace Kest
