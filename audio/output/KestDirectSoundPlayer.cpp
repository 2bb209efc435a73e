// Refilling the output ring from the master reader with what the sink has played since
#include "output/KestDirectSoundPlayer.h"

#include <cstring>

#include "files/cIReader.h"
#include "mix/MixStatus.h"
#include "mix/WaveFormat.h"
#include "output/KestDirectSoundSystem.h"

namespace Kest {

// With a null system, Init reports no buffer and the output list is never touched.
cKestDirectSoundPlayer::cKestDirectSoundPlayer(cKestDirectSoundSystem* system) : mSystem(system) {}

cKestDirectSoundPlayer::~cKestDirectSoundPlayer() {
    // Leaving the output list keeps the output tick from calling Update on a freed player.
    if (mSystem) mSystem->GetOutputList().Remove(this);
}

int cKestDirectSoundPlayer::Init(cIReader* reader) {
    mReader = reader;
    if (!mSystem || !mSystem->GetDevice()) return kStatusNoBuffer;
    mRing = mSystem->GetDevice()->CreateRing(mBufferSize, KestMix::kOutputFormat);
    return mRing ? kStatusOk : kStatusNoBuffer;
}

int cKestDirectSoundPlayer::Play() {
    if (!mRing) return kStatusNoBuffer;
    const int status = mRing->Play();
    // Only a ring that started joins the list, so the ticks refill only rings that are playing.
    if (status == kStatusOk && mSystem) mSystem->GetOutputList().Add(this);
    return status;
}

int cKestDirectSoundPlayer::Stop() {
    // The player leaves the list even when it has no ring.
    if (mSystem) mSystem->GetOutputList().Remove(this);
    if (!mRing) return kStatusNoBuffer;
    return mRing->Stop();
}

int cKestDirectSoundPlayer::Update() {
    if (!mRing) return kStatusNoBuffer;
    uint32_t cursor = 0;
    int status = mRing->GetPlayCursor(cursor);
    if (status != kStatusOk) return status;
    const uint32_t offset = mWriteOffset.load(std::memory_order_relaxed);
    // The bytes the sink has consumed since the last write, across the wrap: with 32768 bytes,
    // offset 30000 and cursor 2000 give 2000 + 32768 - 30000 = 4768.
    const uint32_t amount = cursor >= offset ? cursor - offset : cursor + mBufferSize - offset;
    if (amount == 0) return kStatusOk;
    cRingRegions regions;
    // A failed lock keeps the write offset: the next tick tries again.
    status = mRing->Lock(offset, amount, regions);
    if (status != kStatusOk) return status;
    auto fill = [this](uint8_t* part, uint32_t bytes) {
        if (!part || bytes == 0) return;
        uint32_t read = 0;
        if (mReader) mReader->Read(part, bytes, &read);
        // Whatever the reader left out plays as silence, never as stale samples.
        if (read < bytes) std::memset(part + read, 0, bytes - read);
    };
    fill(regions.mFirst, regions.mFirstBytes);
    fill(regions.mSecond, regions.mSecondBytes);
    // The offset advances by the bytes actually locked: (30000 + 4768) % 32768 = 2000, which meets
    // the cursor.
    mWriteOffset.store((offset + regions.mFirstBytes + regions.mSecondBytes) % mBufferSize, std::memory_order_relaxed);
    return mRing->Unlock(regions, regions.mFirstBytes, regions.mSecondBytes);
}

} // namespace Kest
