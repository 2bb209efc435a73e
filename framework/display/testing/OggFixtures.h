#pragma once
// Ogg video fixtures encoded in memory with libtheora's encoder and libvorbisenc, and a seekable memory stream.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Stream.h"

namespace vux::test {

struct OggFixtureOptions {
    int width = 32;
    int height = 32;
    // Picture inside the coded frame (coded sizes are the picture's rounded up to 16, plus the offset).
    int offsetX = 0;
    int offsetY = 0;
    int frames = 130;
    int fps = 25;
    int keyframeInterval = 64;
    // 0 channels: no sound stream.
    int channels = 2;
    int rate = 22050;
    double toneSeconds = 0.0; // 0: as long as the pictures
    double toneHz = 440.0;
    double toneAmplitude = 0.5;
    // A third stream of another kind among the stream starts.
    bool extraStream = false;
    // The 8x8 block at the picture's top-left has Y = FixtureLuma(frame); the right half is a fixed colour.
    bool colouredRightHalf = true;
};

struct OggFixture {
    std::vector<std::uint8_t> bytes;
    // Offset of the page with the Vorbis comment and setup headers (0 without sound).
    std::size_t vorbisHeadersOffset = 0;
};

OggFixture MakeOggVideo(const OggFixtureOptions& options);
// The luma the fixture gives the marker block of a frame.
int FixtureLuma(int frame, int frames);

// A random-access input over bytes in memory; counts reads and seeks.
class MemoryRandomAccessStream : public InputRandomAccessStream {
public:
    explicit MemoryRandomAccessStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::wstring GetName() override { return L"memory.ogv"; }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::uint32_t GetPosition() override { return m_position; }
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override;
    void Seek(std::int32_t offset, int origin) override;

    int Reads = 0;
    std::vector<std::uint32_t> Seeks;

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_position = 0;
};

} // namespace vux::test
