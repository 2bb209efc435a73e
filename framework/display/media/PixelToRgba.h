#pragma once
// vux::ConvertPixelToRgba: one pixel of any image pixel type as red, green, blue and alpha bytes.

#include <cstdint>

#include "display/image/Image.h"

namespace vux {

// `pixel` holds one pixel of `pixelType` (16-bit types little-endian).
// PixelUndefined has no layout of its own: the nibbles of its two bytes go
// to red, green, blue and alpha as they are, not widened. Unknown types give
// opaque black.
void ConvertPixelToRgba(const std::uint8_t* pixel, ImagePixelType pixelType, std::uint8_t rgba[4]);

} // namespace vux
