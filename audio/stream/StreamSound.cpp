// The resource voice: opening and decoding its resource, streaming or preloading, and playing
#include "stream/StreamSound.h"

#include "mix/MixRoot.h"
#include "mix/MixStatus.h"

namespace KestMix {

cSound::cSound(const Kest::tVariant& resourceName) {
    cVoiceSource source(resourceName);
    Adopt(source);
}

cSound::cSound(cVoiceSource& source) { Adopt(source); }

void cSound::Adopt(cVoiceSource& source) {
    SetKillWhenFinished(true);
    if (!source.IsOpen()) {
        // An empty source: a play ends in its first block instead of holding the voice forever.
        SetSource(nullptr, Kest::cWaveFormat{});
        return;
    }
    mSourceReader = std::move(source.mReader);
    mOggReader = std::move(source.mDecoder);
    mBuffer = std::move(source.mBuffer);
    mReadyPreload = std::move(source.mPreload);
    mReadyOpenedBuffer = source.mPreloadOpenedBuffer;
    mReadyFrames = source.mPreloadFrames;
    SetSource(mBuffer.get(), mOggReader->GetFormat());
    if (!GetOutput()) {
        if (cMixRoot* system = cMixRoot::Get()) SetOutput(system->GetMasterBus());
    }
}

cSound::~cSound() {
    Kill();
    mReadyPreload.reset();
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
        DropReadyPreload();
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
    if (mReadyPreload && mReadyFrames == mKnownLengthFrames) {
        mPreloadHolder = std::move(mReadyPreload);
        mPreloadOpenedBuffer = mReadyOpenedBuffer;
        return;
    }
    DropReadyPreload();
    mPreloadHolder = cVoiceSource::Decode(*mBuffer, *mOggReader, mKnownLengthFrames, mPreloadOpenedBuffer);
}

void cSound::DropReadyPreload() {
    if (!mReadyPreload) return;
    // Back to the state of a freshly opened resource.
    mReadyPreload.reset();
    if (mReadyOpenedBuffer && mBuffer) mBuffer->Close();
    mReadyOpenedBuffer = false;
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
    const bool sounding = IsPlaying() && IsPlayingFlag();
    if (!IsPlaying()) {
        StartReading();
        MarkHasData();
    }
    const int status = cReaderPlayer::Play(time);
    // Played for now while it sounds, the voice starts again from its pending
    // position, as it does for a start scheduled at any time: the trigger
    // (a second click, a second coin) is heard, not lost.
    if (sounding && time == Kest::kTimeNow) StartAgainNow();
    return status;
}

int cSound::InheritParameters() {
    ResetSchedule();
    if (cReaderWaveSource* source = GetReaderSource()) source->CancelCrossFade();
    return Kest::kStatusOk;
}

int cSound::Kill() {
    if (cReaderWaveSource* source = GetReaderSource()) source->CancelCrossFade();
    const int status = cReaderPlayer::Kill();
    StopReading();
    // A buffer kept open by a preload would otherwise start the next play at
    // its end, in silence; a closed one starts from the beginning anyway.
    if (mBuffer && mBuffer->IsOpened()) mBuffer->SetPosition(0);
    return status;
}

void cSound::OnPlayStart() {
    cReaderWaveSource* source = GetReaderSource();
    if (source && mBuffer && mReading) {
        // Still sounding: what it would have played next fades out under the new start.
        if (IsPlayingFlag() && IsConnected())
            source->BeginCrossFade();
        else
            source->CancelCrossFade();
    }
    MarkHasData();
    if (mBuffer && mReading) mBuffer->SetPosition(mPendingPlayPosition);
}

} // namespace KestMix
