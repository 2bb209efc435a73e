// Opening a voice's resource and decoding it ahead of the voice
#include "stream/VoiceSource.h"

#include <algorithm>

#include "files/cPersist.h"

namespace KestMix {

cVoiceSource::cVoiceSource(const Kest::tVariant& resourceName) : mResourceName(resourceName) {
    std::unique_ptr<Kest::cIReader> reader;
    if (Kest::cPersist::OpenFile(resourceName, reader) != 0 || !reader) return;
    mReader = std::move(reader);
    // Archive entries and loose files can seek, so loops and positions work
    // when streaming too.
    Kest::cISeek* seek = Kest::AsSeek(mReader.get());
    mDecoder = std::make_unique<Kest::cOggReader>(mReader.get(), seek != nullptr, resourceName.Text());
    mBuffer = std::make_unique<Kest::cSoundReaderBuffer>(mDecoder.get(), mDecoder.get(), mDecoder->GetFormat());
}

std::unique_ptr<Kest::cBufferLock> cVoiceSource::Decode(Kest::cSoundReaderBuffer& buffer, Kest::cOggReader& decoder,
                                                        uint32_t knownFrames, bool& openedBuffer) {
    openedBuffer = !buffer.IsOpened();
    if (openedBuffer && buffer.Open() != 0) {
        openedBuffer = false;
        return nullptr;
    }
    uint32_t decoded = 0;
    decoder.GetLength(&decoded);
    // The stated length is only a hint: never more than the decoder has, and
    // in whole frames of the real layout.
    uint32_t bytes = decoded;
    const uint32_t align = decoder.GetFormat().mBlockAlign;
    if (knownFrames != 0 && align != 0) {
        bytes = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{knownFrames} * align, decoded));
    }
    buffer.Resize(bytes);
    return std::make_unique<Kest::cBufferLock>(&buffer);
}

void cVoiceSource::Preload(uint32_t knownFrames) {
    if (!mBuffer || !mDecoder || mPreload) return;
    mPreloadFrames = knownFrames;
    mPreload = Decode(*mBuffer, *mDecoder, knownFrames, mPreloadOpenedBuffer);
}

} // namespace KestMix
