// The pixel-type map of OpenGL uploads and the texel sizes of device formats.

#include "display/render/opengl/GLPixelFormats.h"

namespace vux::impl {

// Example: PixelRGBA gives GL_RGBA8 without useCompression. With useCompression and
// compressionWorks it gives GL_COMPRESSED_RGBA_ARB. With useCompression but not compressionWorks
// it gives GL_RGBA4.
bool GetPixelFormat(ImagePixelType pixelType, bool useCompression, bool compressionWorks, GLPixelFormat& format) {
    const bool compressed = useCompression && compressionWorks;
    const bool reduced = useCompression && !compressionWorks;
    switch (pixelType) {
    case PixelRGBA:
    case PixelUndefined:
        format = {GL_RGBA, GL_UNSIGNED_BYTE, compressed ? GL_COMPRESSED_RGBA_ARB : reduced ? GL_RGBA4 : GL_RGBA8};
        return true;
    case PixelRGBX:
        // The fourth byte is not alpha: an RGB device format drops it.
        format = {GL_RGBA, GL_UNSIGNED_BYTE, compressed ? GL_COMPRESSED_RGB_ARB : reduced ? GL_RGB4 : GL_RGB8};
        return true;
    case PixelRGB:
        format = {GL_RGB, GL_UNSIGNED_BYTE, compressed ? GL_COMPRESSED_RGB_ARB : reduced ? GL_RGB5 : GL_RGB8};
        return true;
    // The packed 16-bit types ignore both compression flags and are always stored as GL_RGB5.
    case PixelR5G6B5:
        format = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB5};
        return true;
    case PixelX1R5G5B5:
        // With GL_BGRA and the reversed 1-5-5-5 type, the top bit of each short lands in alpha,
        // which the RGB5 device format drops.
        format = {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGB5};
        return true;
    case PixelLA:
        // Luminance-alpha never compresses: useCompression alone reduces it to 4 + 4 bits, whether
        // or not compression works.
        format = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, useCompression ? GL_LUMINANCE4_ALPHA4 : GL_LUMINANCE8_ALPHA8};
        return true;
    case PixelL:
        format = {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE8};
        return true;
    default:
        return false;
    }
}

int ClientBytesPerPixel(const GLPixelFormat& format) {
    // Each non-byte type this file produces is a packed 16-bit short.
    if (format.Type != GL_UNSIGNED_BYTE) return 2;
    switch (format.Format) {
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    case GL_RGB:
        return 3;
    case GL_LUMINANCE_ALPHA:
        return 2;
    // Luminance and any other single-channel format take one byte.
    default:
        return 1;
    }
}

std::int32_t BytesPerTexel(GLint internalFormat) {
    switch (internalFormat) {
    case GL_RGB:
    case GL_RGB8:
        return 3;
    case GL_LUMINANCE8:
    case GL_LUMINANCE4_ALPHA4:
        return 1;
    case GL_LUMINANCE8_ALPHA8:
    case GL_RGB5:
    case GL_RGBA4:
        return 2;
    // GL_RGBA16 holds four 16-bit channels.
    case GL_RGBA16:
        return 8;
    default:
        return 4;
    }
}

} // namespace vux::impl
