#pragma once
// vux::impl: what a JPEG 2000 picture may make OpenJPEG hold, checked on the codestream's own headers before the
// library reads them, and on the header as the library read it.

#include <cstdint>
#include <string>
#include <vector>

#include "display/media/ImageSizeLimit.h"

namespace vux::impl {

// The reader makes at most four channels: grey or red, green and blue, and opacity.
inline constexpr std::uint32_t kMaxJpeg2000Components = 4;
// OpenJPEG makes a structure for every tile while it reads the header; a picture of the game needs a handful.
inline constexpr std::uint64_t kMaxJpeg2000Tiles = 4096;
// OpenJPEG holds every sample of every component as a 32-bit value; together they may fill as many bytes as the
// largest picture the size limit admits, at four bytes a pixel.
inline constexpr std::uint64_t kMaxJpeg2000SampleBytes = static_cast<std::uint64_t>(MaxDecodedImagePixels) * 4;
// What OpenJPEG holds for the tile it decodes besides the picture's planes: its precincts and code blocks, the
// packet order's table of every layer, resolution, component and precinct, and, when the picture has several
// tiles, the tile's own samples. A picture coded as encoders do (code blocks of 32 or 64 samples a side) needs a
// few megabytes.
inline constexpr std::uint64_t kMaxJpeg2000TileBytes = 256ULL * 1024 * 1024;

// Refuses, with a message naming `name`, what the codestream at `start` of `bytes` declares beyond the limits: the
// component count, the picture size, the tile count, the bytes of the decoded samples, then for every tile what
// decoding it would take, from the coding styles of the main header and of the tile's own headers (precinct and
// code-block sizes, wavelet levels, layers). Runs before OpenJPEG sees the file; what is not a well-formed
// codestream header is left to OpenJPEG, which refuses it.
void CheckJpeg2000Codestream(const std::wstring& name, const std::vector<std::uint8_t>& bytes, std::size_t start);

// One component as OpenJPEG's header gives it.
struct Jpeg2000ComponentSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The component count and the bytes of their samples once more on the header as OpenJPEG read it, refused in
// words of their own.
void CheckJpeg2000HeaderComponents(const std::wstring& name, const std::vector<Jpeg2000ComponentSize>& components);

} // namespace vux::impl
