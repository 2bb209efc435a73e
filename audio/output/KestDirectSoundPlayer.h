#pragma once
// Streams the master reader into the output ring, refilled on every tick

#include <atomic>
#include <memory>

#include "base/cIUpdate.h"
#include "output/IOutputDevice.h"
#include "output/ISoundReaderRenderer.h"

namespace Kest {

class cKestDirectSoundSystem;

// Streams the master reader into the output ring: every tick refills what
// the sink has played since the last one.
class cKestDirectSoundPlayer : public cISoundReaderRenderer, public cIUpdate {
public:
    static constexpr uint32_t kBufferBytes = 32768; // 8192 frames, about 186 ms

    explicit cKestDirectSoundPlayer(cKestDirectSoundSystem* system);
    // Not while the mixing timer can still tick it: stop the timer first.
    ~cKestDirectSoundPlayer() override;

    // Keeps the reader (not owned) and creates the ring; 13 without a device.
    int Init(cIReader* reader) override;
    // Starts looping and joins the output list; 13 without a ring.
    int Play() override;
    // Leaves the output list and freezes the ring (position kept); 13 without a ring.
    int Stop() override;
    int Pause() override { return Stop(); }
    // The refill.
    int Update() override;

    uint32_t GetWriteOffset() const { return mWriteOffset.load(std::memory_order_relaxed); }
    cIRingBuffer* GetRing() const { return mRing.get(); }

private:
    cKestDirectSoundSystem* mSystem;
    std::unique_ptr<cIRingBuffer> mRing;
    cIReader* mReader = nullptr;
    std::atomic<uint32_t> mWriteOffset{0};
    const uint32_t mBufferSize = kBufferBytes;
};

} // namespace Kest
