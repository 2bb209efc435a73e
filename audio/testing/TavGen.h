#pragma once
// Test clips for the audio runtime: synthesised 16-bit PCM encoded as Ogg Vorbis, deterministically

#include <cstdint>
#include <string>
#include <vector>

// Test clips for the audio runtime: synthesised 16-bit PCM encoded as Ogg
// Vorbis. Every output is a pure function of its arguments, so fixtures can be
// made afresh by each test run instead of being committed.
namespace TavGen {

// Interleaved 16-bit samples with their layout.
struct Pcm {
    std::vector<std::int16_t> samples;
    int channels = 1;
    long rate = 44100;
    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// A sine of the given frequency and peak amplitude (0..32767), the same on every channel.
Pcm Sine(std::size_t frames, int channels, double frequency, int amplitude, long rate = 44100);
// White noise from a private 32-bit generator; each channel draws its own values.
Pcm Noise(std::size_t frames, int channels, int amplitude, std::uint32_t seed, long rate = 44100);
// Short decaying bursts every `interval` frames, the first at frame 0.
Pcm Clicks(std::size_t frames, int channels, std::size_t interval, int amplitude, long rate = 44100);
Pcm Silence(std::size_t frames, int channels, long rate = 44100);

// Encodes with libvorbisenc at the given VBR quality (-0.1..1.0). The stream
// serial number is fixed, so equal input gives equal bytes. False with a
// reason in `error` when the encoder refuses the layout.
bool EncodeOggVorbis(const Pcm& pcm, std::string& out, std::string& error, float quality = 0.4f,
                     int serial = 0x54415647);

// Encodes the clip and writes it to the file; 0, or 1 after a message on
// standard error naming what failed.
int WriteOggVorbisFile(const Pcm& pcm, const std::string& path, float quality);

// The command-line front end; returns the process exit code.
int RunCommandLine(int argc, const char* const* argv);

} // namespace TavGen
