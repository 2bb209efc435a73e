// OpenAL Soft for tests: the wave-writer configuration, a small reader of the files it writes, and the loopback output.

#include "display/testing/OpenAlTesting.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "display/media/SharedOpenAl.h"
#include "testing/TempFolder.h"

namespace vux::test {

namespace {

// Made once per process on the first call: the static folder holds a configuration that sends
// OpenAL Soft's wave writer to out/sound.wav inside it, the same path WavePath returns, and then
// the out folder is created.
const bayvane::test::TempFolder& Folder() {
    static const bayvane::test::TempFolder folder("bayvane-openal");
    // The static initialiser runs this lambda only once; `written` exists only to hold its result.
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

// Little-endian 32-bit value of four bytes; e.g. 0x44 0xAC 0x00 0x00 gives 0xAC44 = 44100.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

// Points OpenAL Soft at the generated configuration and the wave driver through the environment
// guard, then makes sure the out folder exists so a device can open.
ScopedOpenAlWave::ScopedOpenAlWave() {
    m_environment.Set("ALSOFT_CONF", Folder().Str("alsoft.conf"));
    m_environment.Set("ALSOFT_DRIVERS", "wave");
    SetDeviceAvailable(true);
}

// Re-creates the out folder, so a test that called SetDeviceAvailable(false) does not leave later
// tests without a device.
ScopedOpenAlWave::~ScopedOpenAlWave() { SetDeviceAvailable(true); }

std::string ScopedOpenAlWave::WavePath() { return Folder().Str("out/sound.wav"); }

// Errors land in `error` and are ignored, so creating a folder that exists or removing one that is
// gone does nothing.
void ScopedOpenAlWave::SetDeviceAvailable(bool available) {
    std::error_code error;
    if (available)
        std::filesystem::create_directories(Folder().Path("out"), error);
    else
        std::filesystem::remove_all(Folder().Path("out"), error);
}

// An unreadable file yields no bytes and so false; after the 12-byte RIFF header the chunks are
// walked until the data chunk.
bool MeasureWave(const std::string& path, WaveMeasure& measure) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    std::size_t at = 12;
    std::size_t data = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    // Each chunk is a 4-byte id, a 4-byte size and a body padded to even length; e.g. a 16-byte
    // fmt chunk at 12 moves `at` to 12 + 8 + 16 = 36.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Le32(&bytes[at + 4]);
        // Format fields sit after the 8-byte chunk header: the channel count at byte 10, the rate
        // at 12 and the bits per sample at 22.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
            channels = bytes[at + 10] | bytes[at + 11] << 8;
            rate = static_cast<int>(Le32(&bytes[at + 12]));
            bits = bytes[at + 22] | bytes[at + 23] << 8;
        }
        // The declared data size is not read: everything from here to the end of the file counts
        // as samples.
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = at + 8;
            break;
        }
        at += 8 + size + (size & 1U);
    }
    // Only 16-bit files whose fmt chunk comes before the data chunk are measured.
    if (data == 0 || bits != 16 || channels < 1 || rate < 1) return false;
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
    // A partial frame at the end is dropped; e.g. 10 data bytes in stereo make 10 / 4 = 2 frames,
    // so 4 samples.
    std::vector<std::int16_t> samples(((bytes.size() - data) / frameBytes) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[data + 2 * i] | bytes[data + 2 * i + 1] << 8);
    measure = MeasureSamples(samples, channels, rate);
    return true;
}

// Only the first channel of each frame is measured, read at samples[i * channels].
WaveMeasure MeasureSamples(const std::vector<std::int16_t>& samples, int channels, int rate) {
    WaveMeasure measure;
    measure.channels = channels;
    measure.rate = rate;
    const auto step = static_cast<std::size_t>(channels);
    measure.frames = samples.size() / step;
    double sum = 0.0;
    long crossings = 0;
    std::size_t sounding = 0;
    double previous = 0.0;
    for (std::size_t i = 0; i < measure.frames; ++i) {
        const double s = samples[i * step] / 32768.0;
        sum += s * s;
        measure.peak = std::max(measure.peak, std::abs(s));
        // Samples above 0.01 in size count as sounding, and the frequency is crossings per
        // sounding second; e.g. 440 crossings over 22050 sounding samples at 22050 Hz give 440 Hz.
        if (std::abs(s) > 0.01) ++sounding;
        // Only crossings of the tone count: the output's low-level noise before
        // the sound starts crosses zero too, and a late start would raise the pitch.
        if (previous < 0.0 && s >= 0.0 && std::max(-previous, s) > 0.01) ++crossings;
        previous = s;
    }
    // An empty input gives an rms of 0 instead of dividing by zero.
    measure.rms = measure.frames ? std::sqrt(sum / static_cast<double>(measure.frames)) : 0.0;
    measure.soundingSeconds = static_cast<double>(sounding) / measure.rate;
    measure.frequency = measure.soundingSeconds > 0.0 ? static_cast<double>(crossings) / measure.soundingSeconds : 0.0;
    return measure;
}

// The loopback open function is fetched by name from the extension; the context attributes ask for
// interleaved 16-bit stereo at kRate, the layout m_samples holds.
OpenAlLoopback::OpenAlLoopback() {
    const auto open =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE || open == nullptr)
        throw std::runtime_error("OpenAL Soft offers no loopback device");
    m_device = open(nullptr);
    if (m_device == nullptr) throw std::runtime_error("OpenAL Soft's loopback device did not open");
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, kRate, 0};
    ALCcontext* context = alcCreateContext(m_device, attributes);
    // On any failure the context is released and the device closed before throwing, since a
    // throwing constructor gets no destructor call.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE || !AdoptSharedOpenAl(m_device, context)) {
        if (context != nullptr) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        alcCloseDevice(m_device);
        throw std::runtime_error("OpenAL Soft's loopback device cannot be the output (is another one open?)");
    }
}

// The device is not closed here: it is handed back through ReleaseSharedOpenAl.
OpenAlLoopback::~OpenAlLoopback() { ReleaseSharedOpenAl(); }

// Renders only the frames between what is already mixed and the target; e.g. after 0.25 s (5513
// frames, llround of 5512.5), MixUntil(0.5) targets 11025 and renders 5512 more. An earlier time
// renders nothing.
void OpenAlLoopback::MixUntil(double seconds) {
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m_device, "alcRenderSamplesSOFT"));
    const auto frames = static_cast<std::size_t>(std::llround(seconds * kRate));
    const std::size_t mixed = m_samples.size() / kChannels;
    if (render == nullptr || frames <= mixed) return;
    m_samples.resize(frames * kChannels);
    render(m_device, &m_samples[mixed * kChannels], static_cast<ALCsizei>(frames - mixed));
}

// Builds the 44-byte PCM header: byte rate 22050 × 2 × 2 = 88200, block align 4, 16 bits.
bool OpenAlLoopback::WriteWave(const std::string& path) const {
    const auto dataBytes = static_cast<std::uint32_t>(m_samples.size() * sizeof(std::int16_t));
    std::string header = "RIFF....WAVEfmt ";
    const auto put = [&header](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
    };
    put(16, 4);
    put(1, 2);
    put(kChannels, 2);
    put(kRate, 4);
    put(kRate * kChannels * 2, 4);
    put(kChannels * 2, 2);
    put(16, 2);
    header += "data";
    put(dataBytes, 4);
    // The RIFF size is the file size less 8: 44 − 8 + dataBytes.
    const std::uint32_t riff = static_cast<std::uint32_t>(header.size()) - 8 + dataBytes;
    for (int i = 0; i < 4; ++i) header[4 + static_cast<std::size_t>(i)] = static_cast<char>((riff >> (8 * i)) & 0xFFU);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(m_samples.data()), static_cast<std::streamsize>(dataBytes));
    // The stream state after both writes, so a failed open or write returns false.
    return static_cast<bool>(out);
}

} // namespace vux::test
