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

} // namespace vux::test
