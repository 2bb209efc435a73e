// Conversion of single pixels to RGBA bytes, for encoders that take colour samples.

#include "display/media/PixelToRgba.h"

namespace vux {

namespace {

std::uint8_t Byte(unsigned value) { return static_cast<std::uint8_t>(value & 0xFFu); }

} // namespace

void ConvertPixelToRgba(const std::uint8_t* pixel, ImagePixelType pixelType, std::uint8_t rgba[4]) {
    // Only the 16-bit types read a second byte: a PixelL pixel has one.
    const auto word = [pixel] { return static_cast<unsigned>(pixel[0]) | (static_cast<unsigned>(pixel[1]) << 8); };
    switch (pixelType) {
    case PixelRGBA:
        rgba[0] = pixel[0], rgba[1] = pixel[1], rgba[2] = pixel[2], rgba[3] = pixel[3];
        return;
    // The fourth byte of RGBX is ignored, and alpha is opaque as for three-byte RGB.
    case PixelRGBX:
    case PixelRGB:
        rgba[0] = pixel[0], rgba[1] = pixel[1], rgba[2] = pixel[2], rgba[3] = 255;
        return;
    case PixelUndefined:
        // Each byte splits into its high and low nibble, each 0 to 15: 0xA3 gives 10 and 3.
        rgba[0] = Byte(pixel[0] >> 4u), rgba[1] = Byte(pixel[0] & 15u);
        rgba[2] = Byte(pixel[1] >> 4u), rgba[3] = Byte(pixel[1] & 15u);
        return;
    case PixelR5G6B5:
        // Five-bit channels shift left by three and six-bit green by two, so full intensity 31
        // becomes 248 and 63 becomes 252, not 255.
        rgba[0] = Byte(((word() >> 11u) & 31u) << 3u);
        rgba[1] = Byte(((word() >> 5u) & 63u) << 2u);
        rgba[2] = Byte((word() & 31u) << 3u);
        rgba[3] = 255;
        return;
    case PixelX1R5G5B5:
        // The top bit of the word is ignored; red sits in bits 10 to 14.
        rgba[0] = Byte(((word() >> 10u) & 31u) << 3u);
        rgba[1] = Byte(((word() >> 5u) & 31u) << 3u);
        rgba[2] = Byte((word() & 31u) << 3u);
        rgba[3] = 255;
        return;
    case PixelLA:
        rgba[0] = rgba[1] = rgba[2] = pixel[0];
        rgba[3] = pixel[1];
        return;
    // The grey value goes to all three colour channels.
    case PixelL:
        rgba[0] = rgba[1] = rgba[2] = pixel[0];
        rgba[3] = 255;
        return;
    default:
        rgba[0] = rgba[1] = rgba[2] = 0;
        rgba[3] = 255;
        return;
    }
}

} // namespace vux
