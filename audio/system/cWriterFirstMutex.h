#pragma once
// A shared lock whose exclusive owners are never starved by its shared ones

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "base/BlockingCheck.h"

namespace Kest {

// Meets the standard's SharedMutex requirements (std::unique_lock and
// std::shared_lock take it). Once a thread waits for it alone, threads that
// come for it shared wait behind that one, so a steady stream of shared
// owners cannot hold the exclusive one off. Not recursive in either mode.
class cWriterFirstMutex {
public:
    cWriterFirstMutex() = default;
    cWriterFirstMutex(const cWriterFirstMutex&) = delete;
    cWriterFirstMutex& operator=(const cWriterFirstMutex&) = delete;

    void lock() {
        NoteBlockingCall("wait for the runtime's life lock");
        std::unique_lock<std::mutex> guard(mState);
        ++mWritersWaiting;
        mChanged.wait(guard, [this] { return !mWriting && mReaders == 0; });
        --mWritersWaiting;
        mWriting = true;
    }
    // Both wake the waiters while still holding the state, so that a thread
    // that then takes and destroys the lock never races the notification.
    void unlock() {
        std::lock_guard<std::mutex> guard(mState);
        mWriting = false;
        mChanged.notify_all();
    }
    void lock_shared() {
        NoteBlockingCall("wait for the runtime's life lock (shared)");
        std::unique_lock<std::mutex> guard(mState);
        mChanged.wait(guard, [this] { return !mWriting && mWritersWaiting == 0; });
        ++mReaders;
    }
    void unlock_shared() {
        std::lock_guard<std::mutex> guard(mState);
        if (--mReaders == 0) mChanged.notify_all();
    }

private:
    std::mutex mState;
    std::condition_variable mChanged;
    std::size_t mReaders = 0;
    std::size_t mWritersWaiting = 0;
    bool mWriting = false;
};

} // namespace Kest
