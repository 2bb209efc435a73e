#pragma once
// Appends PCM to a RIFF/WAVE file whose header sizes are brought up to date on close

#include <cstdint>
#include <cstdio>
#include <string>

#include "mix/WaveFormat.h"

namespace Kest {

// Appends PCM to a RIFF/WAVE file; the header's sizes are brought up to date
// on Close (and on destruction), so an interrupted run still leaves a playable file.
// A failed write (a full disk, a file-size limit) is reported once and ends the
// recording: the header then counts exactly the data that reached the file.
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
    // True once a write or the close has failed.
    bool HasFailed() const { return mFailed; }

private:
    void WriteHeader();
    void Fail(const char* what);

    std::FILE* mFile = nullptr;
    cWaveFormat mFormat;
    uint64_t mDataBytes = 0;
    std::string mPath;
    bool mFailed = false;
};

} // namespace Kest
