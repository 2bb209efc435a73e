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

private:
    // Only 16-bit mono or stereo at the mix rate is mixed; anything else stays silent.
    bool Playable() const;

    Kest::cIReader* mReader;
    Kest::cWaveFormat mFormat;
    Kest::cWaveFormat mMixFormat;
    std::vector<int16_t> mWork;
    uint32_t mLastCount = 1;
};

} // namespace KestMix
