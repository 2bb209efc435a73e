// The resource voice: opening and decoding its resource, streaming or preloading, and playing
#include "stream/StreamSound.h"

#include <algorithm>

#include "files/cPersist.h"
#include "mix/MixRoot.h"
#include "mix/MixStatus.h"

namespace KestMix {

cSound::cSound(const Kest::tVariant& resourceName) {
    SetKillWhenFinished(true);
    std::unique_ptr<Kest::cIReader> reader;
    if (Kest::cPersist::OpenFile(resourceName, reader) != 0 || !reader) {
        // An empty source: a play ends in its first block instead of holding the voice forever.
        SetSource(nullptr, Kest::cWaveFormat{});
        return;
    }
    mSourceReader = std::move(reader);
    // Archive entries and loose files can seek, so loops and positions work
    // when streaming too.
    Kest::cISeek* seek = Kest::AsSeek(mSourceReader.get());
    mOggReader = std::make_unique<Kest::cOggReader>(mSourceReader.get(), seek != nullptr, resourceName.Text());
    mBuffer = std::make_unique<Kest::cSoundReaderBuffer>(mOggReader.get(), mOggReader.get(), mOggReader->GetFormat());
    SetSource(mBuffer.get(), mOggReader->GetFormat());
    if (!GetOutput()) {
        if (cMixRoot* system = cMixRoot::Get()) SetOutput(system->GetMasterBus());
    }
}

cSound::~cSound() {
    Kill();
    mPreloadHolder.reset();
    mPreloadCount = 0;
    if (mBuffer) mBuffer->Close();
}

void cSound::MarkHasData() {
    if (cReaderWaveSource* source = GetReaderSource()) source->MarkHasData();
}

void cSound::SetStreaming(bool streaming) {
    if (streaming == mStreaming) return;
    mStreaming = streaming;
    if (streaming) {
        mPreloadHolder.reset();
        mPreloadCount = 0;
        if (mPreloadOpenedBuffer && mBuffer && !mReading) mBuffer->Close();
        mPreloadOpenedBuffer = false;
    } else {
        Stop(0);
    }
}

void cSound::Preload() {
    ++mPreloadCount;
    if (mPreloadCount != 1 || !mBuffer || !mOggReader) return;
    mPreloadOpenedBuffer = !mBuffer->IsOpened();
    if (mPreloadOpenedBuffer && mBuffer->Open() != 0) {
        mPreloadOpenedBuffer = false;
        return;
    }
    uint32_t decoded = 0;
    mOggReader->GetLength(&decoded);
    // The stated length is only a hint: never more than the decoder has, and
    // in whole frames of the real layout.
    uint32_t bytes = decoded;
    const uint32_t align = mOggReader->GetFormat().mBlockAlign;
    if (mKnownLengthFrames != 0 && align != 0) {
        bytes = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{mKnownLengthFrames} * align, decoded));
    }
    mBuffer->Resize(bytes);
    mPreloadHolder = std::make_unique<Kest::cBufferLock>(mBuffer.get());
}

void cSound::ReleasePreload() {
    if (mPreloadCount == 0) return;
    if (--mPreloadCount != 0) return;
    mPreloadHolder.reset();
    if (mPreloadOpenedBuffer && mBuffer) mBuffer->Close();
    mPreloadOpenedBuffer = false;
}

void cSound::StartReading() {
    if (mReading) return;
    mReading = true;
    if (mStreaming) {
        if (mBuffer && !mBuffer->IsOpened()) mBuffer->Open();
    } else {
        Preload();
    }
}

void cSound::StopReading() {
    if (!mReading) return;
    mReading = false;
    if (!mStreaming)
        ReleasePreload();
    else if (mBuffer && mBuffer->IsOpened())
        mBuffer->Close();
}

void cSound::SetPlayPosition(uint32_t frame) {
    if (!mReading || !mBuffer) return;
    MarkHasData();
    mBuffer->SetPosition(frame);
}

int cSound::SetPendingPlayPosition(uint32_t position) {
    mPendingPlayPosition = position;
    return Kest::kStatusOk;
}

int cSound::GetPendingPlayPosition(uint32_t& position) {
    position = mPendingPlayPosition;
    return Kest::kStatusOk;
}

int cSound::Play(int64_t time) {
    if (!IsPlaying()) {
        StartReading();
        MarkHasData();
    }
    return cReaderPlayer::Play(time);
}

int cSound::InheritParameters() {
    ResetSchedule();
    return Kest::kStatusOk;
}

int cSound::Kill() {
    const int status = cReaderPlayer::Kill();
    StopReading();
    // A buffer kept open by a preload would otherwise start the next play at
    // its end, in silence; a closed one starts from the beginning anyway.
    if (mBuffer && mBuffer->IsOpened()) mBuffer->SetPosition(0);
    return status;
}

void cSound::OnPlayStart() {
    MarkHasData();
    if (mBuffer && mReading) mBuffer->SetPosition(mPendingPlayPosition);
}

} // namespace KestMix
