// Synthesising test clips (sine, noise, clicks, silence), encoding them as Ogg Vorbis, the command line
#include "testing/TavGen.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>

namespace TavGen {

namespace {

// Clamps before rounding so the conversion cannot overflow. lround rounds halves away from zero,
// so 32767.6 clamps to 32767 and -2.5 becomes -3.
std::int16_t Clamp16(double v) {
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<std::int16_t>(std::lround(v));
}

// Where one channel of an interleaved frame sits.
std::size_t SampleIndex(const Pcm& pcm, std::size_t frame, int channel) {
    // Samples are stored frame by frame with the channels of a frame side by side, so frame 3,
    // channel 1 of a stereo clip is index 7.
    return frame * static_cast<std::size_t>(pcm.channels) + static_cast<std::size_t>(channel);
}

Pcm Blank(std::size_t frames, int channels, long rate) {
    Pcm pcm;
    // A channel count below 1 becomes 1, so Frames and SampleIndex never work with zero channels.
    // The rate is taken as given.
    pcm.channels = channels < 1 ? 1 : channels;
    pcm.rate = rate;
    pcm.samples.assign(frames * static_cast<std::size_t>(pcm.channels), 0);
    return pcm;
}

} // namespace

Pcm Sine(std::size_t frames, int channels, double frequency, int amplitude, long rate) {
    Pcm pcm = Blank(frames, channels, rate);
    for (std::size_t f = 0; f < frames; ++f) {
        // Phase is computed from the frame index rather than accumulated, so it does not drift. At
        // 440 Hz and 44100 Hz, frame 25 is 0.249 of a cycle, about 1.567 radians, near the peak.
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(f) / static_cast<double>(rate);
        const std::int16_t v = Clamp16(amplitude * std::sin(phase));
        for (int c = 0; c < pcm.channels; ++c) pcm.samples[SampleIndex(pcm, f, c)] = v;
    }
    return pcm;
}

Pcm Noise(std::size_t frames, int channels, int amplitude, std::uint32_t seed, long rate) {
    Pcm pcm = Blank(frames, channels, rate);
    // A zero state would stay zero under xorshift, so seed 0 runs as seed 1.
    std::uint32_t state = seed ? seed : 1u;
    // Values are drawn in interleaved order, so the channels of one frame differ and the sequence
    // depends on the channel count.
    for (auto& s : pcm.samples) {
        // xorshift32: small, fast and the same everywhere.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1, so state 4294967295 gives 1.0 and a full-amplitude
        // sample.
        const double unit = static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
        s = Clamp16(unit * amplitude);
    }
    return pcm;
}

Pcm Clicks(std::size_t frames, int channels, std::size_t interval, int amplitude, long rate) {
    Pcm pcm = Blank(frames, channels, rate);
    // An interval of 0 means one burst at frame 0. The fallback to 1 keeps the loop step nonzero
    // when frames is also 0.
    if (interval == 0) interval = frames ? frames : 1;
    constexpr std::size_t kBurst = 64;
    for (std::size_t start = 0; start < frames; start += interval) {
        // A burst near the end is cut at the last frame. With an interval under 64, a later burst
        // overwrites the tail of the one before it.
        for (std::size_t i = 0; i < kBurst && start + i < frames; ++i) {
            // Linear decay with alternating sign. At amplitude 16384, i = 0 gives 16384, i = 1
            // gives -16128 and i = 32 gives 8192.
            const double decay = 1.0 - static_cast<double>(i) / kBurst;
            const double v = (i % 2 == 0 ? 1.0 : -1.0) * amplitude * decay;
            for (int c = 0; c < pcm.channels; ++c) pcm.samples[SampleIndex(pcm, start + i, c)] = Clamp16(v);
        }
    }
    return pcm;
}

Pcm Silence(std::size_t frames, int channels, long rate) { return Blank(frames, channels, rate); }

namespace {

// Owns the libvorbis/libogg state of one encode so every exit path frees it.
class Encoder {
public:
    Encoder() { vorbis_info_init(&mInfo); }
    // vorbis_info is set up in the constructor, so it is cleared on every path. The other four
    // parts are cleared, in reverse order of setup, only when their flag shows that Run
    // initialised them.
    ~Encoder() {
        if (mStream) ogg_stream_clear(&mOgg);
        if (mBlock) vorbis_block_clear(&mVorbisBlock);
        if (mDsp) vorbis_dsp_clear(&mDspState);
        if (mComment) vorbis_comment_clear(&mComments);
        vorbis_info_clear(&mInfo);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Run(const Pcm& pcm, float quality, int serial, std::string& out, std::string& error) {
        // Uses the same 1..255 channel range the command line accepts, and requires a positive
        // rate before the encoder is asked.
        if (pcm.channels < 1 || pcm.channels > 255 || pcm.rate <= 0) {
            error = "unsupported channel count or rate";
            return false;
        }
        // A nonzero result means libvorbisenc refuses this combination of channels, rate and
        // quality.
        if (vorbis_encode_init_vbr(&mInfo, pcm.channels, pcm.rate, quality) != 0) {
            error = "the Vorbis encoder refuses " + std::to_string(pcm.channels) + " channels at " +
                    std::to_string(pcm.rate) + " Hz";
            return false;
        }
        vorbis_comment_init(&mComments);
        // Each flag is set right after its init call, so an early return frees exactly what
        // exists.
        mComment = true;
        vorbis_comment_add_tag(&mComments, "ENCODER", "tavgen");
        if (vorbis_analysis_init(&mDspState, &mInfo) != 0) {
            error = "vorbis_analysis_init failed";
            return false;
        }
        mDsp = true;
        vorbis_block_init(&mDspState, &mVorbisBlock);
        mBlock = true;
        ogg_stream_init(&mOgg, serial);
        mStream = true;

        ogg_packet header, comments, codebooks;
        // The three Vorbis header packets must come before any audio packet in the stream.
        vorbis_analysis_headerout(&mDspState, &mComments, &header, &comments, &codebooks);
        ogg_stream_packetin(&mOgg, &header);
        ogg_stream_packetin(&mOgg, &comments);
        ogg_stream_packetin(&mOgg, &codebooks);
        ogg_page page;
        // Audio data starts on a fresh page, as decoders expect.
        while (ogg_stream_flush(&mOgg, &page) != 0) Append(page, out);

        constexpr std::size_t kChunk = 4096;
        const std::size_t frames = pcm.Frames();
        // Audio goes in 4096 frames at a time, so 10000 frames are written as 4096, 4096 and 1808.
        // With no frames the loop is skipped and only the end of stream is marked.
        for (std::size_t done = 0; done < frames; done += kChunk) {
            const std::size_t n = std::min(kChunk, frames - done);
            float** buffer = vorbis_analysis_buffer(&mDspState, static_cast<int>(n));
            for (std::size_t f = 0; f < n; ++f) {
                for (int c = 0; c < pcm.channels; ++c) {
                    // The analysis buffer holds planar floats, so each interleaved sample goes to
                    // its channel's row, scaled by 1/32768: -32768 maps to -1.0 and 32767 to just
                    // under 1.0.
                    buffer[c][f] = pcm.samples[SampleIndex(pcm, done + f, c)] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&mDspState, static_cast<int>(n));
            Drain(out);
        }
        // Writing zero frames marks the end of the stream, so the last Drain flushes the remaining
        // blocks and the final page.
        vorbis_analysis_wrote(&mDspState, 0);
        Drain(out);
        return true;
    }

private:
    static void Append(const ogg_page& page, std::string& out) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }

    void Drain(std::string& out) {
        // blockout returns 1 while a complete block is ready. Each block passes through bitrate
        // management and may yield several packets.
        while (vorbis_analysis_blockout(&mDspState, &mVorbisBlock) == 1) {
            vorbis_analysis(&mVorbisBlock, nullptr);
            vorbis_bitrate_addblock(&mVorbisBlock);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&mDspState, &packet) == 1) {
                ogg_stream_packetin(&mOgg, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&mOgg, &page) != 0) Append(page, out);
            }
        }
        // The end-of-stream packet makes pageout emit the last page by itself.
    }

    vorbis_info mInfo;
    vorbis_comment mComments;
    vorbis_dsp_state mDspState;
    vorbis_block mVorbisBlock;
    ogg_stream_state mOgg;
    // Records which of the four setup steps have run, for the destructor to read.
    bool mComment = false;
    bool mDsp = false;
    bool mBlock = false;
    bool mStream = false;
};

} // namespace

bool EncodeOggVorbis(const Pcm& pcm, std::string& out, std::string& error, float quality, int serial) {
    // out is cleared on entry and again after a failure, so a caller never sees the header pages
    // of a refused encode.
    out.clear();
    // The Encoder is local, so its destructor frees the library state after success and failure
    // alike.
    Encoder encoder;
    if (!encoder.Run(pcm, quality, serial, out, error)) {
        out.clear();
        return false;
    }
    return true;
}

namespace {

void Usage() {
    std::fputs(
        "usage: tavgen sine|noise|clicks|silence -o FILE.ogg [options]\n"
        "  --channels N     1 or 2 (default 1; more for fixtures)\n"
        "  --rate HZ        sample rate (default 44100)\n"
        "  --frames N       length in frames (default 44100)\n"
        "  --freq HZ        sine frequency (default 440)\n"
        "  --amp A          peak amplitude 0..32767 (default 16384)\n"
        "  --seed S         noise seed (default 1)\n"
        "  --interval N     frames between clicks (default 22050)\n"
        "  --quality Q      Vorbis VBR quality -0.1..1.0 (default 0.4)\n",
        stderr);
}

bool ParseLong(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    // Accepts only text that is non-empty and fully consumed, so "12x" and "" are refused.
    return end != text && *end == '\0';
}

bool ParseDouble(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int WriteOggVorbisFile(const Pcm& pcm, const std::string& path, float quality) {
    std::string bytes, error;
    if (!EncodeOggVorbis(pcm, bytes, error, quality)) {
        std::fprintf(stderr, "tavgen: %s\n", error.c_str());
        return 1;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed flush show up in the stream state.
    file.close();
    if (!file) {
        std::fprintf(stderr, "tavgen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int RunCommandLine(int argc, const char* const* argv) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    const std::string kind = argv[1];
    std::string outPath;
    long channels = 1, rate = 44100, frames = 44100, amp = 16384, seed = 1, interval = 22050;
    double freq = 440.0, quality = 0.4;
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        // Every option takes a value, so an option left without one at the end is an error, even
        // an unknown option.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tavgen: option %s needs a value\n", opt.c_str());
            return 2;
        }
        const char* value = argv[++i];
        bool ok = true;
        // Options are read in pairs, and a repeated option overwrites its earlier value.
        if (opt == "-o" || opt == "--out")
            outPath = value;
        else if (opt == "--channels")
            ok = ParseLong(value, channels) && channels >= 1 && channels <= 255;
        else if (opt == "--rate")
            ok = ParseLong(value, rate) && rate > 0;
        else if (opt == "--frames")
            ok = ParseLong(value, frames) && frames >= 0;
        else if (opt == "--freq")
            ok = ParseDouble(value, freq);
        else if (opt == "--amp")
            ok = ParseLong(value, amp) && amp >= 0 && amp <= 32767;
        else if (opt == "--seed")
            ok = ParseLong(value, seed);
        else if (opt == "--interval")
            ok = ParseLong(value, interval) && interval > 0;
        else if (opt == "--quality")
            ok = ParseDouble(value, quality);
        else {
            std::fprintf(stderr, "tavgen: unknown option %s\n", opt.c_str());
            Usage();
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "tavgen: bad value '%s' for %s\n", value, opt.c_str());
            return 2;
        }
    }
    if (outPath.empty()) {
        std::fputs("tavgen: no output file (-o)\n", stderr);
        return 2;
    }
    Pcm pcm;
    // The range checks above keep these casts lossless for channels, frames and amplitude. The
    // seed is cut to its low 32 bits.
    const auto n = static_cast<std::size_t>(frames);
    const int ch = static_cast<int>(channels);
    // The kind is checked only after all options are parsed, so option errors are reported before
    // an unknown kind.
    if (kind == "sine")
        pcm = Sine(n, ch, freq, static_cast<int>(amp), rate);
    else if (kind == "noise")
        pcm = Noise(n, ch, static_cast<int>(amp), static_cast<std::uint32_t>(seed), rate);
    else if (kind == "clicks")
        pcm = Clicks(n, ch, static_cast<std::size_t>(interval), static_cast<int>(amp), rate);
    else if (kind == "silence")
        pcm = Silence(n, ch, rate);
    else {
        std::fprintf(stderr, "tavgen: unknown clip kind %s\n", kind.c_str());
        Usage();
        return 2;
    }
    // Exit codes are 2 for the usage errors above, 1 for a failed encode or write, and 0 on
    // success.
    return WriteOggVorbisFile(pcm, outPath, static_cast<float>(quality));
}

} // namespace TavGen

// libvorbisenc 1.3.7 loses part of its setup when it encodes six channels;
// fixtures need such files, and the leak is not ours to mend.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this list at start, and a leak whose stack contains the named function
    // is not reported.
    return "leak:vorbis_encode_setup_init\n";
}
