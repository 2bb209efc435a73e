#pragma once
// A real-time virtual output that records exactly what would be heard into a WAV file

#include <string>

#include "output/NullOutputDevice.h"
#include "output/WavFileWriter.h"

namespace Kest {

// A real-time virtual device that records exactly what would be heard,
// ring latency included, into a WAV file.
class cRecordingRingBuffer : public cClockedRingBuffer {
public:
    cRecordingRingBuffer(uint32_t bytes, const cWaveFormat& format, tOutputClock clock, const std::string& path);
    ~cRecordingRingBuffer() override;
    bool IsRecording() const { return mWriter.IsOpen(); }

protected:
    void OnConsumedLocked(const uint8_t* data, uint32_t bytes) override;

private:
    cWavFileWriter mWriter;
};

class cWavFileOutputDevice : public cIOutputDevice {
public:
    cWavFileOutputDevice(std::string path, tOutputClock clock = SteadyClockNanoseconds);
    // Whether the file can be written; a device that cannot record is no device.
    bool CanOpen() const;
    std::unique_ptr<cIRingBuffer> CreateRing(uint32_t bytes, const cWaveFormat& format) override;
    const char* GetName() const override { return "wav"; }
    const std::string& GetPath() const { return mPath; }
    // Underruns of every ring this device made; each one is recorded as heard.
    const cUnderrunCounter& GetUnderruns() const { return *mUnderruns; }

private:
    std::string mPath;
    tOutputClock mClock;
    std::shared_ptr<cUnderrunCounter> mUnderruns = std::make_shared<cUnderrunCounter>();
};

} // namespace Kest
