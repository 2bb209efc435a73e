#pragma once
// Mixes 16-bit samples from a reader into the float mix, mono on both channels

#include <cstdint>
#include <vector>

#include "files/cIReader.h"
#include "mix/IWaveSource.h"
#include "mix/WaveFormat.h"

namespace KestMix {

// Mixes 16-bit samples from a reader into the float mix; mono is played on
// both channels. It reads exactly one source frame per mix frame and never
// more than the destination holds, whatever format the reader reports.
class cReaderWaveSource : public cIWaveSource {
public:
    // Frames over which a voice started again while it sounds crosses from its old to its new samples.
    static constexpr uint32_t kRestartFadeFrames = 220;

    cReaderWaveSource(Kest::cIReader* reader, const Kest::cWaveFormat& format, const Kest::cWaveFormat& mixFormat);

    int Prepare() override { return 0; }
    // Signal while the last read produced bytes.
    int GetState(int& state) override;
    int Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) override;
    int GetValue(float& value, uint32_t frames) override;
    int Advance(uint32_t) override { return 0; }
    bool CanOverwrite() const override { return true; }

    // Lets the next state query answer "signal" again (a new start, a new position).
    void MarkHasData() { mLastCount = 1; }
    const Kest::cWaveFormat& GetFormat() const { return mFormat; }

    // A voice that starts again while it sounds: takes the frames the reader
    // would have given next, before the reader moves to the new start, and
    // crosses from them to the new samples over the next kRestartFadeFrames
    // frames, so that the old sound fades instead of stopping dead.
    void BeginCrossFade();
    void CancelCrossFade() { mFadeDone = kRestartFadeFrames; }
    bool IsCrossFading() const { return mFadeDone < mFadeFrames; }

private:
    // Only 16-bit mono or stereo at the mix rate is mixed; anything else stays silent.
    bool Playable() const;
    // Turns the first frames of a block, already mixed from the new samples, into the crossfade.
    void MixCrossFade(float* buffer, uint32_t frames, uint32_t newFrames, float gain, uint32_t& produced);

    Kest::cIReader* mReader;
    Kest::cWaveFormat mFormat;
    Kest::cWaveFormat mMixFormat;
    std::vector<int16_t> mWork;
    uint32_t mLastCount = 1;
    // The old samples of a crossfade (sized once, for stereo), how many were
    // read, and how many frames of the crossfade have been mixed.
    std::vector<int16_t> mFadeOut;
    uint32_t mFadeFrames = 0;
    uint32_t mFadeDone = kRestartFadeFrames;
};

} // namespace KestMix
