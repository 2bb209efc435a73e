// The OpenAL Soft wave-writer configuration for tests and a small reader of the files it writes.

#include "display/testing/OpenAlTesting.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "testing/TempFolder.h"

namespace vux::test {

namespace {

const bayvane::test::TempFolder& Folder() {
    static const bayvane::test::TempFolder folder("bayvane-openal");
    static const bool written = [] {
        folder.Write("alsoft.conf",
                     "[general]\ndrivers = wave\nfrequency = 22050\nchannels = stereo\n"
                     "sample-type = int16\n\n[wave]\nfile = " +
                         folder.Str("out/sound.wav") + "\n");
        folder.MakeFolder("out");
        return true;
    }();
    (void)written;
    return folder;
}

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

ScopedOpenAlWave::ScopedOpenAlWave() {
    m_environment.Set("ALSOFT_CONF", Folder().Str("alsoft.conf"));
    m_environment.Set("ALSOFT_DRIVERS", "wave");
    SetDeviceAvailable(true);
}

ScopedOpenAlWave::~ScopedOpenAlWave() { SetDeviceAvailable(true); }

std::string ScopedOpenAlWave::WavePath() { return Folder().Str("out/sound.wav"); }

void ScopedOpenAlWave::SetDeviceAvailable(bool available) {
    std::error_code error;
    if (available)
        std::filesystem::create_directories(Folder().Path("out"), error);
    else
        std::filesystem::remove_all(Folder().Path("out"), error);
}

bool MeasureWave(const std::string& path, WaveMeasure& measure) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    std::size_t at = 12;
    std::size_t data = 0;
    int bits = 0;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Le32(&bytes[at + 4]);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
            measure.channels = bytes[at + 10] | bytes[at + 11] << 8;
            measure.rate = static_cast<int>(Le32(&bytes[at + 12]));
            bits = bytes[at + 22] | bytes[at + 23] << 8;
        }
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = at + 8;
            break;
        }
        at += 8 + size + (size & 1U);
    }
    if (data == 0 || bits != 16 || measure.channels < 1 || measure.rate < 1) return false;
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(measure.channels);
    measure.frames = (bytes.size() - data) / frameBytes;
    double sum = 0.0;
    long crossings = 0;
    std::size_t sounding = 0;
    double previous = 0.0;
    for (std::size_t i = 0; i < measure.frames; ++i) {
        const auto raw =
            static_cast<std::int16_t>(bytes[data + i * frameBytes] | bytes[data + i * frameBytes + 1] << 8);
        const double s = raw / 32768.0;
        sum += s * s;
        measure.peak = std::max(measure.peak, std::abs(s));
        if (std::abs(s) > 0.01) ++sounding;
        // Only crossings of the tone count: the output's low-level noise before
        // the sound starts crosses zero too, and a late start would raise the pitch.
        if (previous < 0.0 && s >= 0.0 && std::max(-previous, s) > 0.01) ++crossings;
        previous = s;
    }
    measure.rms = measure.frames ? std::sqrt(sum / static_cast<double>(measure.frames)) : 0.0;
    measure.soundingSeconds = static_cast<double>(sounding) / measure.rate;
    measure.frequency = measure.soundingSeconds > 0.0 ? static_cast<double>(crossings) / measure.soundingSeconds : 0.0;
    return true;
}

} // namespace vux::test
