#pragma once
// The player's handle on a ring that its sink also holds

#include <memory>

#include "output/RingBuffer.h"

namespace Kest {

// The player's handle on a ring that its sink also holds (the sink drains it
// on its own schedule and must not outlive it by accident).
template <class T>
class cRingProxy : public cIRingBuffer {
public:
    explicit cRingProxy(std::shared_ptr<T> ring) : mRing(std::move(ring)) {}

    int Play() override { return mRing->Play(); }
    int Stop() override { return mRing->Stop(); }
    int GetPlayCursor(uint32_t& cursor) override { return mRing->GetPlayCursor(cursor); }
    int Lock(uint32_t offset, uint32_t bytes, cRingRegions& regions) override {
        return mRing->Lock(offset, bytes, regions);
    }
    int Unlock(const cRingRegions& regions, uint32_t first, uint32_t second) override {
        return mRing->Unlock(regions, first, second);
    }
    uint32_t GetSize() const override { return mRing->GetSize(); }
    bool IsPlaying() override { return mRing->IsPlaying(); }

private:
    std::shared_ptr<T> mRing;
};

} // namespace Kest
