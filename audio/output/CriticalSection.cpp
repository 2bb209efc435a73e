// The process-wide audio lock
#include "output/CriticalSection.h"

#include <ctime>

#include "base/Immortal.h"

namespace Kest {

std::int64_t ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void cCriticalSection::RecordHold() {
    const std::int64_t held = ThreadCpuNanoseconds() - mEnteredAt;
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
    static tImmortal<cCriticalSection> lock(cCriticalSection::eRole::AudioLock);
    return lock.Get();
}

} // namespace Kest
