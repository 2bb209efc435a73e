#include "output/RingBuffer.h"

#include <algorithm>
#include <cstring>

#include "mix/MixStatus.h"

namespace Kest {

cRingBuffer::cRingBuffer(uint32_t bytes, const cWaveFormat& format)
    : mSize(bytes), mFormat(format), mData(bytes, 0), mStaging(bytes, 0) {}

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
    regions = cRingRegions{};
    std::lock_guard<std::mutex> lock(mMutex);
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
    auto copyIn = [&](const uint8_t* part, uint32_t partBytes, uint32_t written) {
        if (!part) return;
        const size_t offset = static_cast<size_t>(part - mStaging.data());
        if (offset >= mSize) return;
        written = std::min<uint32_t>({written, partBytes, static_cast<uint32_t>(mSize - offset)});
        std::memcpy(mData.data() + offset, part, written);
    };
    copyIn(regions.mFirst, regions.mFirstBytes, firstWritten);
    copyIn(regions.mSecond, regions.mSecondBytes, secondWritten);
    return kStatusOk;
}

bool cRingBuffer::Consume(uint8_t* destination, uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mMutex);
    return ConsumeLocked(destination, bytes);
}

bool cRingBuffer::ConsumeLocked(uint8_t* destination, uint64_t bytes) {
    if (!mPlaying) {
        if (destination) std::memset(destination, 0, bytes);
        return false;
    }
    while (bytes > 0) {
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
