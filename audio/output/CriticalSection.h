#pragma once
// The recursive lock of the audio runtime, its scope guard and the process-wide audio lock

#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/BlockingCheck.h"

namespace Kest {

// The CPU time the calling thread has used, in nanoseconds.
std::int64_t ThreadCpuNanoseconds();

// A recursive lock: the mixing pass takes the audio lock again inside itself.
// It can time its holds (outermost enter to outermost leave) in the holder's own
// CPU time: the work done under the lock, which is what stalls the mixing thread,
// whatever else shares the cores. The audio lock also tells the blocking check
// (base/BlockingCheck.h) which threads hold it.
class cCriticalSection {
public:
    enum class eRole { Ordinary, AudioLock };

    explicit cCriticalSection(eRole role = eRole::Ordinary) : mRole(role) {}
    virtual ~cCriticalSection() = default;
    cCriticalSection(const cCriticalSection&) = delete;
    cCriticalSection& operator=(const cCriticalSection&) = delete;

    void Enter() {
        mMutex.lock();
        OnEntered();
    }
    void Leave() {
        OnLeaving();
        mMutex.unlock();
    }
    bool TryEnter() {
        if (!mMutex.try_lock()) return false;
        OnEntered();
        return true;
    }

    // Lockable, for the standard guards.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

    // Starts (or stops) timing holds and forgets the longest one seen.
    void WatchHolds(bool watch);
    // The longest hold since WatchHolds(true), in nanoseconds of the holder's CPU time.
    std::int64_t GetLongestHoldNanoseconds() const { return mLongestHold.load(std::memory_order_relaxed); }

private:
    void OnEntered() {
        if (mRole == eRole::AudioLock) NoteAudioLockEntered();
        if (mDepth++ == 0 && mWatching.load(std::memory_order_relaxed)) mEnteredAt = ThreadCpuNanoseconds();
    }
    void OnLeaving() {
        if (--mDepth == 0 && mEnteredAt != 0) RecordHold();
        if (mRole == eRole::AudioLock) NoteAudioLockLeft();
    }
    void RecordHold();

    const eRole mRole;
    std::recursive_mutex mMutex;
    // Both changed only by the holder.
    std::uint32_t mDepth = 0;
    std::int64_t mEnteredAt = 0;
    std::atomic<bool> mWatching{false};
    std::atomic<std::int64_t> mLongestHold{0};
};

// Holds a critical section for the lifetime of a scope.
class cAutoCriticalSection {
public:
    explicit cAutoCriticalSection(cCriticalSection& section) : mSection(section) { mSection.Enter(); }
    virtual ~cAutoCriticalSection() { mSection.Leave(); }
    cAutoCriticalSection(const cAutoCriticalSection&) = delete;
    cAutoCriticalSection& operator=(const cAutoCriticalSection&) = delete;

private:
    cCriticalSection& mSection;
};

// The process-wide audio lock: every mixing tick and every change the
// exported functions make to the graph run under it.
cCriticalSection& GetAudioLock();

} // namespace Kest
