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
// What OpenJPEG copies of the main header into every tile before it decodes anything: each component's coding and
// the multiple component transform's records. A few megabytes for a picture of the game, whatever its tiles.
inline constexpr std::uint64_t kMaxJpeg2000MainHeaderCopyBytes = 64ULL * 1024 * 1024;

// Refuses, with a message naming `name`, what the codestream at `start` of `bytes` declares beyond the limits: the
// component count, the picture size, the tile count, the bytes of the decoded samples, what the decoder copies of
// the main header into every tile, then for every tile what decoding it would take, from the coding styles of the
// main header and of the tile's own headers (precinct and code-block sizes, wavelet levels, layers). Runs before
// OpenJPEG sees the file and reads the headers as OpenJPEG does: the segments in their order, each COD or COC
// overriding what came before it. A marker the decoder does not read by its length, or a coding style it does not
// read, is refused. The tile-parts are followed by their lengths, and refused wherever that walk and a search for
// their markers could part: a length short of the part's own header, a part without a length before the last, a
// tile-part marker inside a part's data, anything but a tile-part or the end where a part ends, a part out of its
// tile's order or past the count the tile declares; a coding or quantisation style in any tile-part but a tile's
// first is refused too. Where the main header breaks off, OpenJPEG refuses the codestream at the same place.
void CheckJpeg2000Codestream(const std::wstring& name, const std::vector<std::uint8_t>& bytes, std::size_t start);

// How a JPEG 2000 file holds its codestream: bare, or in a JP2 file's boxes; None for neither.
enum class Jpeg2000Container { None, Codestream, Jp2 };
Jpeg2000Container FindJpeg2000Container(const std::vector<std::uint8_t>& bytes);

// CheckJpeg2000Codestream on the file's codestream: at its start in a bare codestream, in the "jp2c" box of a JP2
// file. Nothing to check in a file that is neither, or a JP2 file without that box: OpenJPEG refuses them.
void CheckJpeg2000File(const std::wstring& name, const std::vector<std::uint8_t>& bytes);

// One component as OpenJPEG's header gives it.
struct Jpeg2000ComponentSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The component count and the bytes of their samples once more on the header as OpenJPEG read it, refused in
// words of their own.
void CheckJpeg2000HeaderComponents(const std::wstring& name, const std::vector<Jpeg2000ComponentSize>& components);

} // namespace vux::impl
