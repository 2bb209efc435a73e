#pragma once
// Test images and their files: patterns, and encoders for PNG, JPEG, PGF and JPEG 2000 written in-process.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Color.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"

namespace vux::test {

// Bytes depend on position and channel, so that swapped or shifted pixels show.
RefCounterPtr<Image> MakePatternImage(int width, int height, ImagePixelType pixelType);
// A PixelRGBA image whose every pixel is `colorAt(x, y)`.
RefCounterPtr<Image> PaintImage(int width, int height, const std::function<Color(int x, int y)>& colorAt);

// PixelL, PixelLA, PixelRGB or PixelRGBA, losslessly.
std::vector<std::uint8_t> EncodePng(const Image& image);
// PixelL or PixelRGB at high quality (lossy: compare with a tolerance).
std::vector<std::uint8_t> EncodeJpeg(const Image& image);
// Lossless; bits per pixel 8 (PixelL), 16 (PixelLA's bytes as one 16-bit grey word), 24
// (PixelRGB), 32 (PixelRGBA); 48 writes a 16-bit-per-channel RGB image of
// the same size from a PixelRGB image. `regionOfInterest` writes the file with
// region-of-interest block headers.
std::vector<std::uint8_t> EncodePgf(const Image& image, int bitsPerPixel, bool regionOfInterest = false);
// Lossless JP2 file (or a bare codestream) of PixelL, PixelLA, PixelRGB or
// PixelRGBA; opacity is marked as such. `precision` other than 8 writes
// samples of that depth; `subsampled` halves the last component.
std::vector<std::uint8_t> EncodeJpeg2000(const Image& image, bool codestream, int precision = 8,
                                         bool subsampled = false);
// A lossless codestream of PixelL, PixelLA, PixelRGB or PixelRGBA in tiles of
// `tileSide`, each in three tile-parts: one for each resolution.
std::vector<std::uint8_t> EncodeJpeg2000InTileParts(const Image& image, int tileSide);

// Where MakeEmptyJpeg2000Codestream writes its coding style: for every
// component in the main header (COD), for one component in the main header
// (COC, after a COD of the default style), or in the first tile's header (COD,
// after a main header with the default style).
enum class Jpeg2000StylePlace { MainHeader, OneComponent, FirstTile };

// The coding style of MakeEmptyJpeg2000Codestream; sizes are exponents of two.
// The default: no wavelet levels, 64 x 64 code blocks, the largest precincts
// (none written), one quality layer.
struct Jpeg2000Coding {
    std::uint8_t levels = 0;
    std::uint8_t blockExponent = 6;
    // 15 writes none; else precincts of this size at the lowest resolution and
    // at least 2 x 2 above it (the smallest the format allows there).
    std::uint8_t precinctExponent = 15;
    std::uint16_t layers = 1;
    Jpeg2000StylePlace place = Jpeg2000StylePlace::MainHeader;
    // The component of Jpeg2000StylePlace::OneComponent.
    std::uint16_t component = 0;
    // Bytes written just before the COD of the header the style goes to (the
    // main header, or the first tile's with Jpeg2000StylePlace::FirstTile).
    std::vector<std::uint8_t> before = {};
};

// A codestream written byte by byte, as small as the format allows: every
// packet empty, so that it decodes to mid-grey samples (128 at 8 bits). Only
// the first tile has data; `tileSide` 0 makes the whole image one tile. 64
// components of 4096 x 4096 take 334 bytes. Its packets are complete for the
// largest precincts; with smaller ones the tile's data ends early.
std::vector<std::uint8_t> MakeEmptyJpeg2000Codestream(std::uint32_t width, std::uint32_t height,
                                                      std::uint16_t components, int precision = 8,
                                                      std::uint32_t tileSide = 0, const Jpeg2000Coding& coding = {});
// One tile-part of MakeJpeg2000TileParts.
struct Jpeg2000TilePart {
    std::uint16_t tile = 0;
    // Its index among its tile's parts, and the count of them the tile
    // declares (0: not declared).
    std::uint8_t index = 0;
    std::uint8_t count = 0;
    // Marker segments between its start marker and its data.
    std::vector<std::uint8_t> header = {};
    std::vector<std::uint8_t> data = {};
    // The length it declares; by default its own.
    std::optional<std::uint32_t> length = std::nullopt;
};
// A codestream of one grey component with the main header
// MakeEmptyJpeg2000Codestream writes for the default coding style, then
// `parts` as given and the end marker. An empty packet is a zero byte of a
// part's data.
std::vector<std::uint8_t> MakeJpeg2000TileParts(std::uint32_t width, std::uint32_t height, std::uint32_t tileSide,
                                                const std::vector<Jpeg2000TilePart>& parts);
// `part` written at the end of `bytes`.
void AppendJpeg2000TilePart(std::vector<std::uint8_t>& bytes, const Jpeg2000TilePart& part);
// A COD segment of `coding`, as MakeEmptyJpeg2000Codestream writes it.
std::vector<std::uint8_t> Jpeg2000CodingSegment(const Jpeg2000Coding& coding);
// A codestream's marker segment: the marker, the length, the body.
std::vector<std::uint8_t> Jpeg2000Segment(std::uint16_t marker, const std::vector<std::uint8_t>& body);
// A COC segment that gives `coding` to `coding.component` of `components`.
std::vector<std::uint8_t> Jpeg2000ComponentCodingSegment(const Jpeg2000Coding& coding, std::uint16_t components);
// The codestream in a JP2 file (signature, file type, header with the size,
// component count, depth and sRGB colour, and the codestream box).
std::vector<std::uint8_t> WrapInJp2(const std::vector<std::uint8_t>& codestream, std::uint32_t width,
                                    std::uint32_t height, std::uint16_t components, int precision = 8);

} // namespace vux::test
