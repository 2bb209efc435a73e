#pragma once
// The recursive lock of the audio runtime, its scope guard and the process-wide audio lock

#include <mutex>

namespace Kest {

// A recursive lock: the mixing pass takes the audio lock again inside itself.
class cCriticalSection {
public:
    cCriticalSection() = default;
    virtual ~cCriticalSection() = default;
    cCriticalSection(const cCriticalSection&) = delete;
    cCriticalSection& operator=(const cCriticalSection&) = delete;

    void Enter() { mMutex.lock(); }
    void Leave() { mMutex.unlock(); }
    bool TryEnter() { return mMutex.try_lock(); }

    // Lockable, for the standard guards.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex mMutex;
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
