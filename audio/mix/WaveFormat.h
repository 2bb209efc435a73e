#pragma once
// Wave format descriptions and the fixed formats of master, mix, control, effects and output

#include <cstdint>

namespace Kest {

// Field layout of a PCM/float wave format description.
struct cWaveFormat {
    uint16_t mFormatTag = 0;
    uint16_t mChannels = 0;
    uint32_t mSamplesPerSec = 0;
    uint32_t mAvgBytesPerSec = 0;
    uint16_t mBlockAlign = 0;
    uint16_t mBitsPerSample = 0;
    uint16_t mExtraSize = 0;
};

inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr uint16_t kWaveFormatIeeeFloat = 3;

constexpr cWaveFormat InitWaveFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag) {
    cWaveFormat f;
    f.mFormatTag = tag;
    f.mChannels = channels;
    f.mSamplesPerSec = rate;
    f.mBitsPerSample = bits;
    f.mAvgBytesPerSec = channels * rate * bits / 8;
    f.mBlockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.mExtraSize = 0;
    return f;
}

class cWaveFormatHolder {
public:
    explicit cWaveFormatHolder(const cWaveFormat& format) : mFormat(format) {}
    virtual ~cWaveFormatHolder() = default;
    const cWaveFormat& GetFormat() const { return mFormat; }

protected:
    cWaveFormat mFormat;
};

} // namespace Kest

namespace KestMix {

inline constexpr Kest::cWaveFormat kMasterFormat = Kest::InitWaveFormat(2, 44100, 32, Kest::kWaveFormatIeeeFloat);
inline constexpr Kest::cWaveFormat kMixFormat = Kest::InitWaveFormat(2, 44100, 32, Kest::kWaveFormatPcm);
inline constexpr Kest::cWaveFormat kControlFormat = Kest::InitWaveFormat(1, 44100, 32, Kest::kWaveFormatPcm);
inline constexpr Kest::cWaveFormat kEffectsFormat = Kest::InitWaveFormat(2, 44100, 16, Kest::kWaveFormatIeeeFloat);
// What the output device plays and the master reader delivers.
inline constexpr Kest::cWaveFormat kOutputFormat = Kest::InitWaveFormat(2, 44100, 16, Kest::kWaveFormatPcm);

} // namespace KestMix
