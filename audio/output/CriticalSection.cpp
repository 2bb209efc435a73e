// The process-wide audio lock
#include "output/CriticalSection.h"

#include <chrono>

#include "base/Immortal.h"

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
    // Never destroyed: the library's unload and the tear-down at exit take it
    // after the exit has destroyed the ordinary statics.
    static tImmortal<cCriticalSection> lock;
    return lock.Get();
}

} // namespace Kest
