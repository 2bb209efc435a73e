#pragma once
// Stream test helpers: Ogg Vorbis clips, the reference decode, mono to stereo, a forward-only reader

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/cIReader.h"
#include "testing/TavGen.h"

namespace Kest::test {

// Ogg Vorbis bytes of a clip; a refused layout fails the calling test.
std::string EncodeClip(const TavGen::Pcm& pcm);

// The reference decode: the same bytes through vorbisfile directly, as
// interleaved 16-bit samples. Channels and rate come back in the out values.
std::vector<std::int16_t> DecodeReference(const std::string& bytes, int* channels = nullptr, long* rate = nullptr);

// Interleaved stereo from mono by copying each sample to both channels.
std::vector<std::int16_t> MonoToStereo(const std::vector<std::int16_t>& mono);

// The samples of a 16-bit WAV file the WAV sink wrote so far (its header may not count them yet); none when the
// file is missing or is no RIFF/WAVE file.
std::vector<std::int16_t> RecordedSamples(const std::string& path);

// A reader over bytes in memory with no seek interface, as a pipe would be.
class cForwardOnlyReader : public cIReader {
public:
    explicit cForwardOnlyReader(std::string bytes) : mBytes(std::move(bytes)) {}
    int Open() override {
        mPosition = 0;
        ++mOpens;
        return 0;
    }
    int Close() override { return 0; }
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;
    int Opens() const { return mOpens; }

private:
    std::string mBytes;
    std::size_t mPosition = 0;
    int mOpens = 0;
};

} // namespace Kest::test
