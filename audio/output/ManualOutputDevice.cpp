// The test output whose ring moves only when told, and captures what it consumes
#include "output/ManualOutputDevice.h"

#include "output/RingProxy.h"

namespace Kest {

// Advance goes through Consume with no destination. While the ring is stopped nothing moves and
// nothing is counted. While it plays, the bytes are dropped but still passed to OnConsumedLocked,
// which counts them and captures them if asked.
void cManualRingBuffer::Advance(uint32_t bytes) { Consume(nullptr, bytes); }

void cManualRingBuffer::SetCapture(bool capture) {
    std::lock_guard<std::mutex> lock(mMutex);
    mCapture = capture;
}

std::vector<uint8_t> cManualRingBuffer::TakeCaptured() {
    std::lock_guard<std::mutex> lock(mMutex);
    return std::move(mCaptured);
}

uint64_t cManualRingBuffer::GetConsumedBytes() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mConsumed;
}

// ConsumeLocked calls this under the ring's mutex once for each contiguous part. mConsumed grows
// whether or not capture is on.
void cManualRingBuffer::OnConsumedLocked(const uint8_t* data, uint32_t bytes) {
    mConsumed += bytes;
    if (mCapture) mCaptured.insert(mCaptured.end(), data, data + bytes);
}

std::unique_ptr<cIRingBuffer> cManualOutputDevice::CreateRing(uint32_t bytes, const cWaveFormat& format) {
    // A size must be a whole number of frames: with a block align of 4, 4100 bytes is rejected and
    // 4096 is accepted.
    if (bytes == 0 || format.mBlockAlign == 0 || bytes % format.mBlockAlign != 0) return nullptr;
    // Each call replaces mRing, so GetRing and the count report the newest ring. An older ring
    // lives on as long as its proxy does.
    mRing = std::make_shared<cManualRingBuffer>(bytes, format);
    ++mRingCount;
    return std::make_unique<cRingProxy<cManualRingBuffer>>(mRing);
}

} // namespace Kest
