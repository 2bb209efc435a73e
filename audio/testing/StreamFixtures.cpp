// Encoding test clips, the reference vorbisfile decode from memory, and a forward-only reader
#include "testing/StreamFixtures.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace Kest::test {

// The expectation is non-fatal, so after a refused layout the test goes on with the empty string
// that EncodeOggVorbis leaves behind.
std::string EncodeClip(const TavGen::Pcm& pcm) {
    std::string bytes, error;
    EXPECT_TRUE(TavGen::EncodeOggVorbis(pcm, bytes, error)) << error;
    return bytes;
}

namespace {

// A read cursor over a string the caller owns. Position stays within 0..size because MemRead
// clamps each read and MemSeek rejects any target outside that range.
struct MemorySource {
    const std::string* bytes;
    std::size_t position;
};

std::size_t MemRead(void* out, std::size_t size, std::size_t count, void* data) {
    auto* src = static_cast<MemorySource*>(data);
    // Copies at most what is left. For example, a 100-byte clip read at position 96 with size 1
    // and count 10 yields 4 bytes, and a result of 0 tells vorbisfile the data has ended.
    const std::size_t n = std::min(size * count, src->bytes->size() - src->position);
    std::memcpy(out, src->bytes->data() + src->position, n);
    src->position += n;
    return n;
}

int MemSeek(void* data, ogg_int64_t offset, int origin) {
    auto* src = static_cast<MemorySource*>(data);
    // Any origin other than SEEK_SET or SEEK_CUR counts from the end, so SEEK_END with offset -10
    // on a 100-byte clip lands at 90.
    ogg_int64_t base = origin == SEEK_SET   ? 0
                       : origin == SEEK_CUR ? static_cast<ogg_int64_t>(src->position)
                                            : static_cast<ogg_int64_t>(src->bytes->size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(src->bytes->size())) return -1;
    src->position = static_cast<std::size_t>(target);
    return 0;
}

long MemTell(void* data) { return static_cast<long>(static_cast<MemorySource*>(data)->position); }

} // namespace

std::vector<std::int16_t> DecodeReference(const std::string& bytes, int* channels, long* rate) {
    MemorySource source{&bytes, 0};
    // There is no close callback because the source lives on this stack frame and owns nothing.
    ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File file;
    std::vector<std::int16_t> samples;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        ADD_FAILURE() << "reference decode could not open the clip";
        return samples;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (channels) *channels = info->channels;
    if (rate) *rate = info->rate;
    char buffer[8192];
    for (;;) {
        int stream = 0;
        // Asks for little-endian, signed 16-bit output. Zero marks the end of the stream, and a
        // negative error code also stops the loop, so the samples decoded up to that point are
        // kept.
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &stream);
        if (got <= 0) break;
        const std::size_t old = samples.size();
        // got counts bytes, so a full 8192-byte buffer adds 4096 samples.
        samples.resize(old + static_cast<std::size_t>(got) / 2);
        std::memcpy(samples.data() + old, buffer, static_cast<std::size_t>(got));
    }
    ov_clear(&file);
    return samples;
}

std::vector<std::int16_t> MonoToStereo(const std::vector<std::int16_t>& mono) {
    std::vector<std::int16_t> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return stereo;
}

std::vector<std::int16_t> RecordedSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Assumes a 44-byte header and takes every byte after it as samples, whatever the header's
    // size fields say. A missing file reads as empty and fails the size check.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    // A trailing odd byte is dropped, so a 49-byte file gives 2 samples.
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

int cForwardOnlyReader::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    // Once the end is reached, each call copies nothing and reports 0 bytes while still returning
    // 0. Only Open rewinds the position.
    const std::size_t n = std::min<std::size_t>(count, mBytes.size() - mPosition);
    std::memcpy(buffer, mBytes.data() + mPosition, n);
    mPosition += n;
    if (bytesRead) *bytesRead = static_cast<std::uint32_t>(n);
    return 0;
}

} // namespace Kest::test
