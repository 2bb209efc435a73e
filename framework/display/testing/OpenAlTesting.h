#pragma once
// OpenAL Soft for tests: its wave writer as the output (one folder per process), and reading back what it wrote; its
// loopback device as an output the test mixes on its own clock.

#include <AL/alc.h>

#include <cstddef>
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
// The same of interleaved 16-bit samples.
WaveMeasure MeasureSamples(const std::vector<std::int16_t>& samples, int channels, int rate);

// OpenAL Soft's loopback device, at 22050 Hz in 16-bit stereo, as the output every audio renderer shares (see
// AdoptSharedOpenAl) for the life of the object: it mixes only when the test asks, so the sound plays on the test's
// clock, as far as the test moves it, however busy the machine. Throws when no loopback device can be had.
class OpenAlLoopback {
public:
    static constexpr int kRate = 22050;
    static constexpr int kChannels = 2;

    OpenAlLoopback();
    // Gives its hold on the output back: the last renderer to let go closes it.
    ~OpenAlLoopback();
    OpenAlLoopback(const OpenAlLoopback&) = delete;
    OpenAlLoopback& operator=(const OpenAlLoopback&) = delete;

    // Mixes the output on to `seconds` after its start (nothing when it is there already).
    void MixUntil(double seconds);
    // All that was mixed so far.
    WaveMeasure Measure() const { return MeasureSamples(m_samples, kChannels, kRate); }
    // All that was mixed so far, as a 16-bit PCM wave file, for a listen.
    bool WriteWave(const std::string& path) const;

private:
    ALCdevice* m_device = nullptr;
    std::vector<std::int16_t> m_samples;
};

} // namespace vux::test
