#pragma once
// The ring shared by every sink; writes are staged and copied in under its mutex

#include <memory>
#include <mutex>
#include <vector>

#include "output/IOutputDevice.h"
#include "output/UnderrunCounter.h"

namespace Kest {

// The ring shared by every sink. Writers fill a staging copy between Lock
// and Unlock, and Unlock copies it in under the ring's mutex, so a sink that
// reads on its own thread never sees a half-written byte.
class cRingBuffer : public cIRingBuffer {
public:
    cRingBuffer(uint32_t bytes, const cWaveFormat& format);
    ~cRingBuffer() override = default;

    int Play() override;
    int Stop() override;
    int GetPlayCursor(uint32_t& cursor) override;
    int Lock(uint32_t offset, uint32_t bytes, cRingRegions& regions) override;
    int Unlock(const cRingRegions& regions, uint32_t firstWritten, uint32_t secondWritten) override;
    uint32_t GetSize() const override { return mSize; }
    bool IsPlaying() override;

    // Copies the next bytes at the cursor (wrapping, as often as asked) into
    // destination (or drops them when null) and moves the cursor; silence and
    // no movement while stopped. Returns whether the ring was playing.
    bool Consume(uint8_t* destination, uint64_t bytes);
    const cWaveFormat& GetFormat() const { return mFormat; }
    // Where this ring counts its underruns (a sink shares one across its rings).
    void SetUnderrunCounter(std::shared_ptr<cUnderrunCounter> counter);

protected:
    // Lets a clock-driven sink catch up before the cursor is looked at.
    virtual void CatchUpLocked() {}
    // Every byte that leaves the ring, in order (a recording sink writes it out).
    virtual void OnConsumedLocked(const uint8_t*, uint32_t) {}
    virtual void OnPlayStateChangedLocked(bool /*playing*/) {}
    bool ConsumeLocked(uint8_t* destination, uint64_t bytes);

    std::mutex mMutex;
    bool mPlaying = false;

private:
    const uint32_t mSize;
    const cWaveFormat mFormat;
    uint32_t mCursor = 0;
    bool mLocked = false;
    std::vector<uint8_t> mData;
    std::vector<uint8_t> mStaging;
    // Fresh bytes, in bytes consumed since creation: [mFreshStart, mFreshEnd)
    // was written and not yet played. The ring starts full of silence, its
    // latency; a writer that falls a lap behind leaves stale bytes at the
    // cursor until the cursor reaches what it wrote since.
    uint64_t mConsumed = 0;
    uint64_t mFreshStart = 0;
    uint64_t mFreshEnd;
    bool mInUnderrun = false;
    std::shared_ptr<cUnderrunCounter> mUnderruns;
};

} // namespace Kest
