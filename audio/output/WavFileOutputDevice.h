#pragma once
// A real-time virtual output that records exactly what would be heard into a WAV file

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "output/NullOutputDevice.h"
#include "output/WavFileWriter.h"

namespace Kest {

// A real-time virtual device that records exactly what would be heard,
// ring latency included, into a WAV file. What plays is kept in memory under
// the ring's mutex, which the mixing tick takes under the audio lock; the file
// is written by WritePending, which the tick calls once it has let go of both.
class cRecordingRingBuffer : public cClockedRingBuffer {
public:
    cRecordingRingBuffer(uint32_t bytes, const cWaveFormat& format, tOutputClock clock, const std::string& path);
    // Writes what played up to now and closes the file.
    ~cRecordingRingBuffer() override;
    bool IsRecording() const { return mWriter.IsOpen(); }
    // Appends what played since the last call to the file, in order.
    void WritePending();

protected:
    void OnConsumedLocked(const uint8_t* data, uint32_t bytes) override;

private:
    std::vector<uint8_t> mPending; // under the ring's mutex
    std::mutex mWriterMutex;       // taken before the ring's, never after
    cWavFileWriter mWriter;
};

class cWavFileOutputDevice : public cIOutputDevice {
public:
    cWavFileOutputDevice(std::string path, tOutputClock clock = SteadyClockNanoseconds);
    // Whether the file can be written; a device that cannot record is no device.
    bool CanOpen() const;
    std::unique_ptr<cIRingBuffer> CreateRing(uint32_t bytes, const cWaveFormat& format) override;
    const char* GetName() const override { return "wav"; }
    // Writes what the ring made last has played since the last call.
    void WriteOut() override;
    const std::string& GetPath() const { return mPath; }
    // Underruns of every ring this device made; each one is recorded as heard.
    const cUnderrunCounter& GetUnderruns() const { return *mUnderruns; }

private:
    std::string mPath;
    tOutputClock mClock;
    std::shared_ptr<cUnderrunCounter> mUnderruns = std::make_shared<cUnderrunCounter>();
    std::mutex mRingMutex;
    std::weak_ptr<cRecordingRingBuffer> mRing; // the ring made last
};

} // namespace Kest
