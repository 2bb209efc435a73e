// Mixing a reader's 16-bit mono or stereo samples into the float mix, frame for frame
#include "stream/ReaderWaveSource.h"

#include <algorithm>
#include <cstring>

#include "mix/MixStatus.h"
#include "mix/SampleRoutines.h"

namespace KestMix {

cReaderWaveSource::cReaderWaveSource(Kest::cIReader* reader, const Kest::cWaveFormat& format,
                                     const Kest::cWaveFormat& mixFormat)
    : mReader(reader), mFormat(format), mMixFormat(mixFormat) {}

bool cReaderWaveSource::Playable() const {
    return mReader && mFormat.mBitsPerSample == 16 && (mFormat.mChannels == 1 || mFormat.mChannels == 2) &&
           mFormat.mSamplesPerSec == mMixFormat.mSamplesPerSec && mFormat.mBlockAlign == 2 * mFormat.mChannels &&
           mMixFormat.mChannels == 2 && mMixFormat.mBitsPerSample == 32;
}

int cReaderWaveSource::GetState(int& state) {
    state = mLastCount > 0 ? kStateSignal : kStateIdle;
    return Kest::kStatusOk;
}

int cReaderWaveSource::Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) {
    produced = 0;
    const bool overwrite = (flags & kMixOverwrite) != 0;
    if (!Playable()) {
        mLastCount = 0;
        if (overwrite) std::memset(buffer, 0, bytes);
        return Kest::kStatusOk;
    }
    const uint32_t frames = bytes / mMixFormat.mBlockAlign;
    const uint32_t want = frames * mFormat.mBlockAlign;
    // Grows only: steady-state mixing allocates nothing.
    if (mWork.size() * 2 < want) mWork.resize(want / 2);
    uint32_t count = 0;
    if (want > 0) mReader->Read(mWork.data(), want, &count);
    count = std::min(count, want);
    count -= count % mFormat.mBlockAlign;
    mLastCount = count;
    const uint32_t mixed = count / mFormat.mBlockAlign * mMixFormat.mBlockAlign;
    if (overwrite && mFormat.mChannels != 1) {
        WriteInt16AsFloat(mWork.data(), count, buffer, bytes, gain);
    } else {
        if (overwrite) std::memset(buffer, 0, bytes);
        if (mFormat.mChannels == 1)
            MixMonoInt16IntoStereoFloat(mWork.data(), count, buffer, mixed, gain);
        else
            MixInt16IntoFloat(mWork.data(), count, buffer, mixed, gain);
    }
    produced = mixed;
    return Kest::kStatusOk;
}

int cReaderWaveSource::GetValue(float& value, uint32_t) {
    value = 0.0f;
    return Kest::kStatusNotSupported;
}

} // namespace KestMix
