#pragma once
// Pulls 16-bit PCM output blocks from a wave source, normally the master bus

#include <cstdint>
#include <vector>

#include "files/cIReader.h"
#include "mix/IWaveSource.h"
#include "mix/WaveFormat.h"

namespace KestMix {

// Pulls blocks of output samples (16-bit PCM) from a wave source, normally the
// master bus: every read runs one mixing pass.
class cWaveSourceReader : public Kest::cIReader {
public:
    cWaveSourceReader(cIWaveSource* source, const Kest::cWaveFormat& sourceFormat,
                      const Kest::cWaveFormat& outputFormat = kOutputFormat);
    ~cWaveSourceReader() override = default;

    int Open() override { return 0; }
    int Close() override { return 0; }
    // Always fills the whole destination: silence when nothing plays.
    int Read(void* destination, uint32_t bytes, uint32_t* read) override;

private:
    void Reserve(uint32_t bytes);

    cIWaveSource* mSource;
    Kest::cWaveFormat mSourceFormat;
    Kest::cWaveFormat mOutputFormat;
    uint32_t mRatio;
    uint32_t mReserved = 0;
    std::vector<float> mBuffer;
};

} // namespace KestMix
