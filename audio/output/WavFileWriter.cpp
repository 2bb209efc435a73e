// Writing 16-bit PCM into a WAV file and fixing its header sizes on close
#include "output/WavFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/BlockingCheck.h"
#include "base/FrameworkMessage.h"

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
    NoteBlockingCall("fopen of the recording");
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile) return false;
    // Unbuffered: what a write reports is what reached the file, so the
    // header never counts data that a full disk refused.
    std::setvbuf(mFile, nullptr, _IONBF, 0);
    mPath = path;
    mFormat = format;
    mDataBytes = 0;
    mFailed = false;
    WriteHeader();
    return !mFailed;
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
    NoteBlockingCall("fwrite of the recording's header");
    if (std::fseek(mFile, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, mFile) != sizeof h)
        Fail("write the header of");
    std::fseek(mFile, 0, SEEK_END);
}

void cWavFileWriter::Fail(const char* what) {
    if (mFailed) return;
    mFailed = true;
    ShowFrameworkMessage("TAVO: Failed to %s the sound recording file '%s' (%s); the recording stops here.\n", what,
                         mPath.c_str(), std::strerror(errno));
}

void cWavFileWriter::Write(const uint8_t* data, uint32_t bytes) {
    if (!mFile || bytes == 0 || mFailed) return;
    NoteBlockingCall("fwrite of the recording");
    errno = 0;
    const std::size_t written = std::fwrite(data, 1, bytes, mFile);
    if (written != bytes) {
        // Only whole frames count: a frame cut short is left out of the header.
        const uint64_t align = std::max<uint64_t>(mFormat.mBlockAlign, 1);
        mDataBytes += written - written % align;
        Fail("write");
        return;
    }
    mDataBytes += written;
}

void cWavFileWriter::Close() {
    if (!mFile) return;
    WriteHeader();
    NoteBlockingCall("fclose of the recording");
    errno = 0;
    if (std::fclose(mFile) != 0) Fail("close");
    mFile = nullptr;
}

} // namespace Kest
