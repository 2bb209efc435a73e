#pragma once
// The opened (and maybe decoded) resource of a voice, made before the voice

#include <cstdint>
#include <memory>

#include "base/tVariant.h"
#include "files/cIReader.h"
#include "stream/OggReader.h"
#include "stream/ReaderBuffer.h"
#include "stream/SoundReaderBuffer.h"

namespace KestMix {

// A voice's resource: the archive entry, its decoder and the buffer read
// through the play region, and, once preloaded, the decoded samples in memory.
// Opening and decoding cost milliseconds per clip, so events make these ahead
// of the voice, outside the audio lock; nothing here is shared until a voice
// adopts it.
class cVoiceSource {
public:
    // Opens the resource named by the value; without one, IsOpen() is false.
    explicit cVoiceSource(const Kest::tVariant& resourceName);
    ~cVoiceSource() = default;
    cVoiceSource(const cVoiceSource&) = delete;
    cVoiceSource& operator=(const cVoiceSource&) = delete;

    // Decodes the whole resource into memory, at most `knownFrames` frames of
    // it (0: all the decoder has). Keeps the memory copy loaded while the
    // returned lock lives; `openedBuffer` tells whether it opened the buffer.
    static std::unique_ptr<Kest::cBufferLock> Decode(Kest::cSoundReaderBuffer& buffer, Kest::cOggReader& decoder,
                                                     uint32_t knownFrames, bool& openedBuffer);

    // Decodes ahead for a voice that will preload `knownFrames` frames.
    void Preload(uint32_t knownFrames);

    bool IsOpen() const { return mReader != nullptr; }
    bool IsPreloaded() const { return mPreload != nullptr; }
    const Kest::tVariant& GetResourceName() const { return mResourceName; }
    const Kest::cSoundReaderBuffer* GetBuffer() const { return mBuffer.get(); }

private:
    friend class cSound;

    Kest::tVariant mResourceName;
    // Declared in the order they depend on each other, so that they go in reverse.
    std::unique_ptr<Kest::cIReader> mReader;
    std::unique_ptr<Kest::cOggReader> mDecoder;
    std::unique_ptr<Kest::cSoundReaderBuffer> mBuffer;
    std::unique_ptr<Kest::cBufferLock> mPreload;
    bool mPreloadOpenedBuffer = false;
    uint32_t mPreloadFrames = 0;
};

} // namespace KestMix
