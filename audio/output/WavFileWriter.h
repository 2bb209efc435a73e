#pragma once
// Appends PCM to a RIFF/WAVE file whose header sizes are brought up to date on close

#include <cstdint>
#include <cstdio>
#include <string>

#include "mix/WaveFormat.h"

namespace Kest {

// Appends PCM to a RIFF/WAVE file; the header's sizes are brought up to date
// on Close (and on destruction), so an interrupted run still leaves a playable file.
class cWavFileWriter {
public:
    cWavFileWriter() = default;
    ~cWavFileWriter();
    cWavFileWriter(const cWavFileWriter&) = delete;
    cWavFileWriter& operator=(const cWavFileWriter&) = delete;

    bool Open(const std::string& path, const cWaveFormat& format);
    void Write(const uint8_t* data, uint32_t bytes);
    void Close();
    bool IsOpen() const { return mFile != nullptr; }
    uint64_t GetDataBytes() const { return mDataBytes; }

private:
    void WriteHeader();

    std::FILE* mFile = nullptr;
    cWaveFormat mFormat;
    uint64_t mDataBytes = 0;
};

} // namespace Kest
