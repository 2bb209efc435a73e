// The process-wide audio lock
#include "output/CriticalSection.h"

#include <chrono>

namespace Kest {

std::int64_t cCriticalSection::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void cCriticalSection::RecordHold() {
    const std::int64_t held = Now() - mEnteredAt;
    mEnteredAt = 0;
    if (held > mLongestHold.load(std::memory_order_relaxed)) mLongestHold.store(held, std::memory_order_relaxed);
}

void cCriticalSection::WatchHolds(bool watch) {
    mLongestHold.store(0, std::memory_order_relaxed);
    mWatching.store(watch, std::memory_order_relaxed);
}

cCriticalSection& GetAudioLock() {
    static cCriticalSection lock;
    return lock;
}

} // namespace Kest
