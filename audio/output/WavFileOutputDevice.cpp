// The recording output that writes what would be heard into a WAV file
#include "output/WavFileOutputDevice.h"

#include <cstdio>

#include "base/BlockingCheck.h"
#include "base/FrameworkMessage.h"
#include "output/RingProxy.h"

namespace Kest {

cRecordingRingBuffer::cRecordingRingBuffer(uint32_t bytes, const cWaveFormat& format, tOutputClock clock,
                                           const std::string& path)
    : cClockedRingBuffer(bytes, format, std::move(clock)) {
    // The result of Open is not checked here. IsRecording reports it, and CreateRing discards a
    // ring whose file did not open.
    mWriter.Open(path, format);
}

cRecordingRingBuffer::~cRecordingRingBuffer() {
    // What played up to now belongs in the file.
    {
        // Catching up under the ring's mutex moves the bytes due up to now into mPending before
        // the last write.
        std::lock_guard<std::mutex> lock(mMutex);
        CatchUpLocked();
    }
    WritePending();
    std::lock_guard<std::mutex> writing(mWriterMutex);
    mWriter.Close();
}

void cRecordingRingBuffer::OnConsumedLocked(const uint8_t* data, uint32_t bytes) {
    // This runs under the ring's mutex, often inside the mixing tick, so it only appends to
    // memory. The file is written later by WritePending.
    mPending.insert(mPending.end(), data, data + bytes);
}

void cRecordingRingBuffer::WritePending() {
    // Taken first, so that bytes handed over by one call reach the file before those of a later one.
    std::lock_guard<std::mutex> writing(mWriterMutex);
    std::vector<uint8_t> pending;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The ring's mutex is held only for the swap, so disk writes never delay the sink's
        // consumption.
        pending.swap(mPending);
    }
    if (!pending.empty()) mWriter.Write(pending.data(), static_cast<uint32_t>(pending.size()));
}

cWavFileOutputDevice::cWavFileOutputDevice(std::string path, tOutputClock clock)
    : mPath(std::move(path)), mClock(std::move(clock)) {}

bool cWavFileOutputDevice::CanOpen() const {
    NoteBlockingCall("fopen of the recording");
    // Mode "wb" creates or truncates the file. The ring opens it again when it is created.
    std::FILE* f = std::fopen(mPath.c_str(), "wb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::unique_ptr<cIRingBuffer> cWavFileOutputDevice::CreateRing(uint32_t bytes, const cWaveFormat& format) {
    if (bytes == 0 || format.mBlockAlign == 0 || bytes % format.mBlockAlign != 0) return nullptr;
    // The proxy owns the ring and the device keeps only a weak reference, so dropping the proxy
    // ends the recording.
    auto ring = std::make_shared<cRecordingRingBuffer>(bytes, format, mClock, mPath);
    if (!ring->IsRecording()) {
        ShowFrameworkMessage("TAVO: Failed to open the sound recording file '%s'.\n", mPath.c_str());
        return nullptr;
    }
    ring->SetUnderrunCounter(mUnderruns);
    {
        std::lock_guard<std::mutex> lock(mRingMutex);
        mRing = ring;
    }
    return std::make_unique<cRingProxy<cRecordingRingBuffer>>(std::move(ring));
}

void cWavFileOutputDevice::WriteOut() {
    std::shared_ptr<cRecordingRingBuffer> ring;
    {
        std::lock_guard<std::mutex> lock(mRingMutex);
        // The weak reference gives null once the proxy is gone, and WriteOut then does nothing.
        // The shared pointer keeps the ring alive through WritePending.
        ring = mRing.lock();
    }
    if (ring) ring->WritePending();
}

} // namespace Kest
