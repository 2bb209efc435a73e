#pragma once
// OpenAL Soft for tests: its wave writer as the output (one folder per process), and reading back what it wrote.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/EnvironmentGuard.h"

namespace vux::test {

// OpenAL Soft reads its configuration once per process, so every test that opens a device
// sees the same: the wave writer at 22050 Hz, 16-bit stereo, into WavePath().
class ScopedOpenAlWave {
public:
    ScopedOpenAlWave();
    ~ScopedOpenAlWave();
    ScopedOpenAlWave(const ScopedOpenAlWave&) = delete;
    ScopedOpenAlWave& operator=(const ScopedOpenAlWave&) = delete;

    static std::string WavePath();
    // Without its folder the wave writer cannot open its file, so no device opens.
    void SetDeviceAvailable(bool available);

private:
    bayvane::test::EnvironmentGuard m_environment;
};

struct WaveMeasure {
    int channels = 0;
    int rate = 0;
    std::size_t frames = 0;
    double rms = 0.0;     // of the first channel, full scale 1
    double peak = 0.0;    // of the first channel, full scale 1
    double frequency = 0; // from the upward zero crossings of the sounding part
    double soundingSeconds = 0.0;
};

// Reads a 16-bit PCM wave file; the declared data size is ignored (the writer fills it in at close).
bool MeasureWave(const std::string& path, WaveMeasure& measure);

} // namespace vux::test
