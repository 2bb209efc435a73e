// Writing 16-bit PCM into a WAV file and fixing its header sizes on close
#include "output/WavFileWriter.h"

#include <algorithm>

namespace Kest {

namespace {
// WAVE sizes are 32-bit; a longer recording keeps its data but caps the header.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}
} // namespace

cWavFileWriter::~cWavFileWriter() { Close(); }

bool cWavFileWriter::Open(const std::string& path, const cWaveFormat& format) {
    Close();
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile) return false;
    mFormat = format;
    mDataBytes = 0;
    WriteHeader();
    return true;
}

void cWavFileWriter::WriteHeader() {
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    const uint32_t data = static_cast<uint32_t>(std::min(mDataBytes, kMaxDataBytes));
    Put32(h + 4, 36 + data);
    Put32(h + 16, 16);
    Put16(h + 20, mFormat.mFormatTag);
    Put16(h + 22, mFormat.mChannels);
    Put32(h + 24, mFormat.mSamplesPerSec);
    Put32(h + 28, mFormat.mAvgBytesPerSec);
    Put16(h + 32, mFormat.mBlockAlign);
    Put16(h + 34, mFormat.mBitsPerSample);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    Put32(h + 40, data);
    std::fseek(mFile, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, mFile);
    std::fseek(mFile, 0, SEEK_END);
}

void cWavFileWriter::Write(const uint8_t* data, uint32_t bytes) {
    if (!mFile || bytes == 0) return;
    mDataBytes += std::fwrite(data, 1, bytes, mFile);
}

void cWavFileWriter::Close() {
    if (!mFile) return;
    WriteHeader();
    std::fclose(mFile);
    mFile = nullptr;
}

} // namespace Kest
