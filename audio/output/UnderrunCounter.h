#pragma once
// Underrun accounting shared by a sink and the rings it drains.

#include <atomic>
#include <cstdint>

namespace Kest {

// An underrun is one read of the sink that found fewer fresh bytes at the
// play cursor than it needed (it then plays stale or repeated sound); a burst
// is a run of such reads without a good one between them.
class cUnderrunCounter {
public:
    void Count(bool burstStarts) {
        mUnderruns.fetch_add(1, std::memory_order_relaxed);
        if (burstStarts) mBursts.fetch_add(1, std::memory_order_relaxed);
    }
    uint64_t GetUnderruns() const { return mUnderruns.load(std::memory_order_relaxed); }
    uint64_t GetBursts() const { return mBursts.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> mUnderruns{0};
    std::atomic<uint64_t> mBursts{0};
};

} // namespace Kest
