// Running one mixing pass per read and converting the block to 16-bit output samples
#include "mix/WaveSourceReader.h"

#include <algorithm>
#include <cstring>

#include "mix/SampleRoutines.h"

namespace KestMix {

cWaveSourceReader::cWaveSourceReader(cIWaveSource* source, const Kest::cWaveFormat& sourceFormat,
                                     const Kest::cWaveFormat& outputFormat)
    : mSource(source),
      mSourceFormat(sourceFormat),
      mOutputFormat(outputFormat),
      mRatio(outputFormat.mAvgBytesPerSec ? sourceFormat.mAvgBytesPerSec / outputFormat.mAvgBytesPerSec : 0) {
    if (mRatio == 0) mRatio = 1;
}

void cWaveSourceReader::Reserve(uint32_t bytes) {
    mReserved = bytes;
    mBuffer.resize((static_cast<size_t>(bytes) * mRatio + 3) / 4);
}

int cWaveSourceReader::Read(void* destination, uint32_t bytes, uint32_t* read) {
    if (read) *read = bytes;
    if (bytes > mReserved) Reserve(bytes);
    const uint32_t floatBytes = bytes * mRatio;
    std::fill(mBuffer.begin(), mBuffer.begin() + floatBytes / 4, 0.0f);
    int state = cIWaveSource::kStateIdle;
    if (mSource) mSource->GetState(state);
    if (state == cIWaveSource::kStateSignal) {
        uint32_t produced = 0;
        if (mSourceFormat.mAvgBytesPerSec == mOutputFormat.mAvgBytesPerSec) {
            mSource->Mix(mBuffer.data(), bytes, produced, 1.0f, 0);
            std::memcpy(destination, mBuffer.data(), bytes);
        } else {
            mSource->Mix(mBuffer.data(), floatBytes, produced, 1.0f, 0);
            ConvertFloatToInt16(mBuffer.data(), floatBytes, static_cast<int16_t*>(destination));
            // A byte count that is not a whole number of samples leaves a tail: make it silent.
            const uint32_t written = floatBytes / 4 * 2;
            if (written < bytes) std::memset(static_cast<uint8_t*>(destination) + written, 0, bytes - written);
        }
        return 0;
    }
    // Nothing to mix: the output is silence and time still passes, so that
    // scheduled starts and stops keep their place.
    std::memset(destination, 0, bytes);
    if (mSource && mOutputFormat.mBlockAlign) mSource->Advance(bytes / mOutputFormat.mBlockAlign);
    return 0;
}

} // namespace KestMix
