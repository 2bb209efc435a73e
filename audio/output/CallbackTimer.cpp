// The timer thread that ticks its callback every period, coalescing missed deadlines
#include "output/CallbackTimer.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

#include "base/BlockingCheck.h"

namespace Kest {

cCallbackTimer::~cCallbackTimer() { Stop(); }

int cCallbackTimer::Init(cIUpdate* callback, uint32_t periodMs) {
    cAutoCriticalSection lock(mSection);
    mCallback = callback;
    mPeriod = periodMs ? periodMs : 1;
    return 0;
}

int cCallbackTimer::Start() {
    if (mThread.joinable()) return 0;
    {
        std::lock_guard<std::mutex> lock(mWaitMutex);
        mStopRequested = false;
    }
    try {
        mThread = std::thread([this] { Run(); });
        // Named before Start returns, so that a debugger, top and the tests can tell it
        // from the game's threads from the first moment.
        pthread_setname_np(mThread.native_handle(), kThreadName);
    } catch (const std::system_error&) {
        return 1;
    }
    return 0;
}

int cCallbackTimer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mWaitMutex);
        mStopRequested = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) {
        if (mThread.get_id() == std::this_thread::get_id()) {
            // Stopped from its own callback: the loop ends after this tick; the
            // thread cannot join itself.
            mThread.detach();
        } else {
            NoteBlockingCall("join of the timer's thread");
            mThread.join();
        }
    }
    return 0;
}

void cCallbackTimer::RaisePriority() {
    // Best effort: a better nice value for this thread alone. Real-time
    // scheduling is not asked for: players rarely have the right to it, and where
    // they do (root), a busy mixing pass could starve the game's own thread.
    const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), -5);
}

void cCallbackTimer::Tick() {
    cAutoCriticalSection lock(mSection);
    if (!mCallback) return;
    try {
        mCallback->Update();
    } catch (...) {
        // A failing tick must not end the mixing thread; the next one runs normally.
    }
}

void cCallbackTimer::Run() {
    RaisePriority();
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(mPeriod);
    auto next = Clock::now();
    for (;;) {
        {
            NoteBlockingCall("wait for the timer's next tick");
            std::unique_lock<std::mutex> lock(mWaitMutex);
            if (mWake.wait_until(lock, next, [this] { return mStopRequested; })) break;
        }
        Tick();
        next += period;
        const auto now = Clock::now();
        // Behind by one or more periods: one tick at once, then a fresh grid.
        if (next < now) next = now;
    }
}

} // namespace Kest
