#pragma once
// Test images and their files: patterns, and encoders for PNG, JPEG, PGF and JPEG 2000 written in-process.

#include <cstdint>
#include <functional>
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

// A codestream written byte by byte, as small as the format allows: one
// quality layer, no wavelet levels, every packet empty, so that it decodes to
// mid-grey samples (128 at 8 bits). Only the first tile has data; `tileSide`
// 0 makes the whole image one tile. 64 components of 4096 x 4096 take 334 bytes.
std::vector<std::uint8_t> MakeEmptyJpeg2000Codestream(std::uint32_t width, std::uint32_t height,
                                                      std::uint16_t components, int precision = 8,
                                                      std::uint32_t tileSide = 0);
// The codestream in a JP2 file (signature, file type, header with the size,
// component count, depth and sRGB colour, and the codestream box).
std::vector<std::uint8_t> WrapInJp2(const std::vector<std::uint8_t>& codestream, std::uint32_t width,
                                    std::uint32_t height, std::uint16_t components, int precision = 8);

} // namespace vux::test
