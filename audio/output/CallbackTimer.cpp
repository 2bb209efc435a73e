#include "output/CallbackTimer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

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
      mThread.join();
    }
  }
  return 0;
}

void cCallbackTimer::RaisePriority() {
  // Best effort: real-time scheduling needs privileges most players lack,
  // then a better nice value for this thread alone; failures change nothing.
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_RR);
  if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) return;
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

}  // namespace Kest
