#pragma once
// A ring and device whose cursor moves only when told: deterministic output for tests

#include <memory>
#include <vector>

#include "output/IOutputDevice.h"
#include "output/RingBuffer.h"

namespace Kest {

// A ring whose cursor moves only when told: deterministic output for tests.
class cManualRingBuffer : public cRingBuffer {
public:
    using cRingBuffer::cRingBuffer;
    // Consumes bytes as a device would (nothing moves while stopped) and keeps them when capturing.
    void Advance(uint32_t bytes);
    void SetCapture(bool capture);
    std::vector<uint8_t> TakeCaptured();
    uint64_t GetConsumedBytes();

protected:
    void OnConsumedLocked(const uint8_t* data, uint32_t bytes) override;

private:
    bool mCapture = false;
    std::vector<uint8_t> mCaptured;
    uint64_t mConsumed = 0;
};

class cManualOutputDevice : public cIOutputDevice {
public:
    std::unique_ptr<cIRingBuffer> CreateRing(uint32_t bytes, const cWaveFormat& format) override;
    const char* GetName() const override { return "manual"; }
    // The ring created last (kept alive here too), or null.
    cManualRingBuffer* GetRing() const { return mRing.get(); }
    int GetRingCount() const { return mRingCount; }

private:
    std::shared_ptr<cManualRingBuffer> mRing;
    int mRingCount = 0;
};

} // namespace Kest
