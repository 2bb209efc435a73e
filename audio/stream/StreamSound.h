#pragma once
// A voice over one Ogg Vorbis resource, streamed or preloaded, read through its play region

#include <cstdint>
#include <memory>

#include "base/tVariant.h"
#include "files/cIReader.h"
#include "stream/OggReader.h"
#include "stream/ReaderPlayer.h"
#include "stream/SoundReaderBuffer.h"
#include "stream/VoiceSource.h"

namespace KestMix {

// A voice over one Ogg Vorbis resource, decoded while mixing (streaming) or
// into memory first (preloading), read through its play region. It frees
// itself (stops reading) when its samples run out or its stop time passes.
class cSound : public cReaderPlayer {
public:
    // Opens the resource named by the value; without one it stays silent.
    explicit cSound(const Kest::tVariant& resourceName);
    // Takes over a resource opened (and maybe decoded) ahead; a decoded copy
    // serves the first Preload when made for the same length.
    explicit cSound(cVoiceSource& source);
    ~cSound() override;

    void SetStreaming(bool streaming);
    void Preload();
    void ReleasePreload();
    // Lets go of a decoded copy made ahead that no Preload took.
    void DropReadyPreload();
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
    void Adopt(cVoiceSource& source);
    void MarkHasData();

    std::unique_ptr<Kest::cIReader> mSourceReader;
    std::unique_ptr<Kest::cOggReader> mOggReader;
    std::unique_ptr<Kest::cSoundReaderBuffer> mBuffer;
    bool mStreaming = false;
    int mPreloadCount = 0;
    uint32_t mKnownLengthFrames = 0;
    uint32_t mPendingPlayPosition = 0;
    std::unique_ptr<Kest::cBufferLock> mPreloadHolder;
    // Decoded ahead, waiting for the first Preload.
    std::unique_ptr<Kest::cBufferLock> mReadyPreload;
    bool mReadyOpenedBuffer = false;
    uint32_t mReadyFrames = 0;
    bool mPreloadOpenedBuffer = false;
    bool mReading = false;
};

} // namespace KestMix
