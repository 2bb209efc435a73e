// Mixing a reader's 16-bit mono or stereo samples into the float mix, frame for frame
#include "stream/ReaderWaveSource.h"

#include <algorithm>
#include <cstring>

#include "mix/MixStatus.h"
#include "mix/SampleRoutines.h"

namespace KestMix {

cReaderWaveSource::cReaderWaveSource(Kest::cIReader* reader, const Kest::cWaveFormat& format,
                                     const Kest::cWaveFormat& mixFormat)
    : mReader(reader), mFormat(format), mMixFormat(mixFormat), mFadeOut(kRestartFadeFrames * 2) {}

bool cReaderWaveSource::Playable() const {
    // The source must be 16-bit mono or stereo at the mix rate with packed frames. The mix must be
    // 32-bit stereo.
    return mReader && mFormat.mBitsPerSample == 16 && (mFormat.mChannels == 1 || mFormat.mChannels == 2) &&
           mFormat.mSamplesPerSec == mMixFormat.mSamplesPerSec && mFormat.mBlockAlign == 2 * mFormat.mChannels &&
           mMixFormat.mChannels == 2 && mMixFormat.mBitsPerSample == 32;
}

int cReaderWaveSource::GetState(int& state) {
    // Signal lasts while the last mix got samples or a fade still has frames to go.
    state = mLastCount > 0 || IsCrossFading() ? kStateSignal : kStateIdle;
    return Kest::kStatusOk;
}

void cReaderWaveSource::BeginCrossFade() {
    mFadeFrames = 0;
    // A done count at the full fade length means no fade is running unless old samples are found.
    mFadeDone = kRestartFadeFrames;
    if (!Playable()) return;
    uint32_t got = 0;
    // Takes the next frames the reader would have played, so they can fade out.
    mReader->Read(mFadeOut.data(), kRestartFadeFrames * mFormat.mBlockAlign, &got);
    mFadeFrames = std::min(got / mFormat.mBlockAlign, kRestartFadeFrames);
    // A voice whose samples had run out has nothing to fade: it simply starts.
    if (mFadeFrames > 0) mFadeDone = 0;
}

void cReaderWaveSource::MixCrossFade(float* buffer, uint32_t frames, uint32_t newFrames, float gain,
                                     uint32_t& produced) {
    // At most the frames left in the fade. A block shorter than the fade continues it next time.
    const uint32_t n = std::min(frames, kRestartFadeFrames - mFadeDone);
    const uint32_t channels = mFormat.mChannels;
    if (gain != 0.0f) {
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t j = mFadeDone + k;
            // The old samples' share falls from nearly all to nearly none; the new ones' rises.
            const float out = static_cast<float>(kRestartFadeFrames - j) / static_cast<float>(kRestartFadeFrames + 1);
            for (uint32_t c = 0; c < 2; ++c) {
                // A mono source feeds both sides from its one channel.
                const uint32_t at = channels == 1 ? 0 : c;
                // Frames beyond the old samples or the new ones count as silence.
                const float old = j < mFadeFrames ? static_cast<float>(mFadeOut[j * channels + at]) : 0.0f;
                const float now = k < newFrames ? static_cast<float>(mWork[k * channels + at]) : 0.0f;
                // The block holds gain x new already: this makes it gain x (new x (1 - out) + old x out).
                buffer[2 * k + c] += gain * out * (old - now);
            }
        }
    }
    // Frames still carrying old samples count as produced even if the new samples ran out. Ten old
    // frames and no new ones give ten mix frames.
    const uint32_t withOld = mFadeFrames > mFadeDone ? std::min(n, mFadeFrames - mFadeDone) : 0;
    produced = std::max(produced, withOld * mMixFormat.mBlockAlign);
    // Advances even at zero gain, so the fade ends on schedule.
    mFadeDone += n;
}

int cReaderWaveSource::Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) {
    produced = 0;
    const bool overwrite = (flags & kMixOverwrite) != 0;
    if (!Playable()) {
        mLastCount = 0;
        CancelCrossFade();
        // An unplayable source gives silence and drops any fade.
        if (overwrite) std::memset(buffer, 0, bytes);
        return Kest::kStatusOk;
    }
    // A 4096-byte block of 8-byte stereo float frames is 512 frames. A mono 16-bit source then
    // needs 1024 bytes.
    const uint32_t frames = bytes / mMixFormat.mBlockAlign;
    const uint32_t want = frames * mFormat.mBlockAlign;
    // Grows only: steady-state mixing allocates nothing.
    if (mWork.size() * 2 < want) mWork.resize(want / 2);
    uint32_t count = 0;
    if (want > 0) mReader->Read(mWork.data(), want, &count);
    count = std::min(count, want);
    // Partial frames are trimmed, so the conversions below see whole frames only.
    count -= count % mFormat.mBlockAlign;
    mLastCount = count;
    const uint32_t mixed = count / mFormat.mBlockAlign * mMixFormat.mBlockAlign;
    // Stereo overwrite converts straight into the buffer with the whole byte span, with no
    // separate clearing pass.
    if (overwrite && mFormat.mChannels != 1) {
        WriteInt16AsFloat(mWork.data(), count, buffer, bytes, gain);
    } else {
        // The mixing calls get only the mixed bytes, so clearing first leaves the rest silent.
        if (overwrite) std::memset(buffer, 0, bytes);
        if (mFormat.mChannels == 1)
            MixMonoInt16IntoStereoFloat(mWork.data(), count, buffer, mixed, gain);
        else
            MixInt16IntoFloat(mWork.data(), count, buffer, mixed, gain);
    }
    produced = mixed;
    // The fade runs after the new samples are in the buffer, because it adjusts them in place.
    if (mFadeDone < kRestartFadeFrames) MixCrossFade(buffer, frames, count / mFormat.mBlockAlign, gain, produced);
    return Kest::kStatusOk;
}

// This source has no values to report.
int cReaderWaveSource::GetValue(float& value, uint32_t) {
    value = 0.0f;
    return Kest::kStatusNotSupported;
}

} // namespace KestMix
