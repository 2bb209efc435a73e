// The recording output that writes what would be heard into a WAV file
#include "output/WavFileOutputDevice.h"

#include <cstdio>

#include "base/FrameworkMessage.h"

namespace Kest {

cRecordingRingBuffer::cRecordingRingBuffer(uint32_t bytes, const cWaveFormat& format, tOutputClock clock,
                                           const std::string& path)
    : cClockedRingBuffer(bytes, format, std::move(clock)) {
    mWriter.Open(path, format);
}

cRecordingRingBuffer::~cRecordingRingBuffer() {
    // What played up to now belongs in the file.
    std::lock_guard<std::mutex> lock(mMutex);
    CatchUpLocked();
    mWriter.Close();
}

void cRecordingRingBuffer::OnConsumedLocked(const uint8_t* data, uint32_t bytes) { mWriter.Write(data, bytes); }

cWavFileOutputDevice::cWavFileOutputDevice(std::string path, tOutputClock clock)
    : mPath(std::move(path)), mClock(std::move(clock)) {}

bool cWavFileOutputDevice::CanOpen() const {
    std::FILE* f = std::fopen(mPath.c_str(), "wb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::unique_ptr<cIRingBuffer> cWavFileOutputDevice::CreateRing(uint32_t bytes, const cWaveFormat& format) {
    if (bytes == 0 || format.mBlockAlign == 0 || bytes % format.mBlockAlign != 0) return nullptr;
    auto ring = std::make_unique<cRecordingRingBuffer>(bytes, format, mClock, mPath);
    if (!ring->IsRecording()) {
        ShowFrameworkMessage("TAVO: Failed to open the sound recording file '%s'.\n", mPath.c_str());
        return nullptr;
    }
    ring->SetUnderrunCounter(mUnderruns);
    return ring;
}

} // namespace Kest
