// The shared output ring: play state, cursor, staged writes and consumption by the sink
#include "output/RingBuffer.h"

#include <algorithm>
#include <cstring>

#include "base/DebugLog.h"
#include "mix/MixStatus.h"

namespace Kest {

// mFreshEnd starts at the full size: the ring's initial zeros count as written, so the first lap
// of playback is not an underrun.
cRingBuffer::cRingBuffer(uint32_t bytes, const cWaveFormat& format)
    : mSize(bytes), mFormat(format), mData(bytes, 0), mStaging(bytes, 0), mFreshEnd(bytes) {}

void cRingBuffer::SetUnderrunCounter(std::shared_ptr<cUnderrunCounter> counter) {
    std::lock_guard<std::mutex> lock(mMutex);
    mUnderruns = std::move(counter);
}

// The ring catches up under the old state before the hook runs, so a clocked ring consumes what
// was due before its start time is reset.
int cRingBuffer::Play() {
    std::lock_guard<std::mutex> lock(mMutex);
    CatchUpLocked();
    if (!mPlaying) {
        mPlaying = true;
        OnPlayStateChangedLocked(true);
    }
    return kStatusOk;
}

int cRingBuffer::Stop() {
    std::lock_guard<std::mutex> lock(mMutex);
    CatchUpLocked();
    if (mPlaying) {
        mPlaying = false;
        OnPlayStateChangedLocked(false);
    }
    return kStatusOk;
}

bool cRingBuffer::IsPlaying() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPlaying;
}

int cRingBuffer::GetPlayCursor(uint32_t& cursor) {
    std::lock_guard<std::mutex> lock(mMutex);
    CatchUpLocked();
    cursor = mCursor;
    return kStatusOk;
}

int cRingBuffer::Lock(uint32_t offset, uint32_t bytes, cRingRegions& regions) {
    // Cleared before the checks, so a failed Lock hands back null regions.
    regions = cRingRegions{};
    std::lock_guard<std::mutex> lock(mMutex);
    // Only one Lock may be open at a time. A request may run past the end and wrap: with a size of
    // 1000, offset 900 and 300 bytes gives 100 bytes at 900 and 200 at 0.
    if (mLocked || offset >= mSize || bytes == 0 || bytes > mSize) return kStatusDeviceCallFailed;
    mLocked = true;
    regions.mFirst = mStaging.data() + offset;
    regions.mFirstBytes = std::min(bytes, mSize - offset);
    if (regions.mFirstBytes < bytes) {
        regions.mSecond = mStaging.data();
        regions.mSecondBytes = bytes - regions.mFirstBytes;
    }
    return kStatusOk;
}

int cRingBuffer::Unlock(const cRingRegions& regions, uint32_t firstWritten, uint32_t secondWritten) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mLocked) return kStatusDeviceCallFailed;
    mLocked = false;
    // Maps a region pointer back to its staging offset and copies at most what was both locked and
    // reported written. A null part contributes nothing.
    auto copyIn = [&](const uint8_t* part, uint32_t partBytes, uint32_t written) -> uint64_t {
        if (!part) return 0;
        const size_t offset = static_cast<size_t>(part - mStaging.data());
        if (offset >= mSize) return 0;
        written = std::min<uint32_t>({written, partBytes, static_cast<uint32_t>(mSize - offset)});
        std::memcpy(mData.data() + offset, part, written);
        return written;
    };
    const uint64_t written = copyIn(regions.mFirst, regions.mFirstBytes, firstWritten) +
                             copyIn(regions.mSecond, regions.mSecondBytes, secondWritten);
    if (written > 0 && regions.mFirst) {
        // The written bytes play when the cursor next reaches their offset.
        const uint64_t offset = static_cast<uint64_t>(regions.mFirst - mStaging.data());
        // Turns the ring offset into a position counted in bytes consumed. With a size of 1000 and
        // mConsumed 2300 (cursor at 300), offset 900 gives 2900, and offset 100 gives 3100.
        const uint64_t at = mConsumed + (offset + mSize - mConsumed % mSize) % mSize;
        // A write that leaves a gap after the old fresh end starts a new fresh range, because the
        // bytes in the gap are stale.
        if (at > mFreshEnd) mFreshStart = at;
        mFreshEnd = std::max(mFreshEnd, at + written);
    }
    return kStatusOk;
}

bool cRingBuffer::Consume(uint8_t* destination, uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mMutex);
    return ConsumeLocked(destination, bytes);
}

bool cRingBuffer::ConsumeLocked(uint8_t* destination, uint64_t bytes) {
    // While stopped the sink gets silence, and neither the cursor nor mConsumed moves.
    if (!mPlaying) {
        if (destination) std::memset(destination, 0, bytes);
        return false;
    }
    // A read is short if it begins before the fresh range or runs past its end.
    const bool underrun = mConsumed < mFreshStart || mConsumed + bytes > mFreshEnd;
    if (underrun) {
        // Every short read is counted, but only the first one after a good read starts a burst and
        // gets logged.
        if (mUnderruns) mUnderruns->Count(!mInUnderrun);
        if (!mInUnderrun) {
            const bool inFresh = mConsumed >= mFreshStart && mConsumed < mFreshEnd;
            const uint64_t ready = inFresh ? mFreshEnd - mConsumed : 0;
            WriteDebugLog("output underrun: the sink needed %llu bytes, %llu were ready",
                          static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(ready));
        }
    }
    mInUnderrun = underrun;
    mConsumed += bytes;
    while (bytes > 0) {
        // The read is split at the end of the ring. A request longer than the ring wraps several
        // times, replaying the same bytes.
        const uint32_t part = static_cast<uint32_t>(std::min<uint64_t>(bytes, mSize - mCursor));
        const uint8_t* from = mData.data() + mCursor;
        if (destination) {
            std::memcpy(destination, from, part);
            destination += part;
        }
        OnConsumedLocked(from, part);
        mCursor = (mCursor + part) % mSize;
        bytes -= part;
    }
    return true;
}

} // namespace Kest
