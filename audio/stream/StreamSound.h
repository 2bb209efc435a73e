#pragma once
// A voice over one Ogg Vorbis resource, streamed or preloaded, read through its play region

#include <cstdint>
#include <memory>

#include "base/tVariant.h"
#include "files/cIReader.h"
#include "stream/OggReader.h"
#include "stream/ReaderPlayer.h"
#include "stream/SoundReaderBuffer.h"

namespace KestMix {

// A voice over one Ogg Vorbis resource, decoded while mixing (streaming) or
// into memory first (preloading), read through its play region. It frees
// itself (stops reading) when its samples run out or its stop time passes.
class cSound : public cReaderPlayer {
public:
    // Opens the resource named by the value; without one it stays silent.
    explicit cSound(const Kest::tVariant& resourceName);
    ~cSound() override;

    void SetStreaming(bool streaming);
    void Preload();
    void ReleasePreload();
    void StartReading();
    void StopReading();
    void SetPlayPosition(uint32_t frame);
    // The resource's length as the project states it, in frames (0: ask the decoder).
    void SetKnownLengthFrames(uint32_t frames) { mKnownLengthFrames = frames; }

    int SetPendingPlayPosition(uint32_t position) override;
    int GetPendingPlayPosition(uint32_t& position) override;
    int Play(int64_t time) override;
    int Kill() override;
    // Slot 11 of a resource voice: back to no schedule and not playing.
    int InheritParameters() override;

    Kest::cSoundReaderBuffer* GetBuffer() const { return mBuffer.get(); }
    Kest::cOggReader* GetOggReader() const { return mOggReader.get(); }
    bool IsStreaming() const { return mStreaming; }
    bool IsPreloaded() const { return mPreloadHolder != nullptr; }
    int GetPreloadCount() const { return mPreloadCount; }
    bool IsReading() const { return mReading; }

protected:
    void OnPlayStart() override;

private:
    void MarkHasData();

    std::unique_ptr<Kest::cIReader> mSourceReader;
    std::unique_ptr<Kest::cOggReader> mOggReader;
    std::unique_ptr<Kest::cSoundReaderBuffer> mBuffer;
    bool mStreaming = false;
    int mPreloadCount = 0;
    uint32_t mKnownLengthFrames = 0;
    uint32_t mPendingPlayPosition = 0;
    std::unique_ptr<Kest::cBufferLock> mPreloadHolder;
    bool mPreloadOpenedBuffer = false;
    bool mReading = false;
};

} // namespace KestMix
