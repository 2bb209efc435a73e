#pragma once
// How each image pixel type is uploaded to OpenGL, and what a texel of a device format costs.

#include <GL/glew.h>

#include <cstdint>

#include "display/image/Image.h"

namespace vux::impl {

struct GLPixelFormat {
    GLenum Format = GL_RGBA;
    GLenum Type = GL_UNSIGNED_BYTE;
    GLint InternalFormat = GL_RGBA8;
};

// The upload of `pixelType`; with `useCompression` a compressed or reduced
// device format, compressed only when `compressionWorks` on the target.
// Types without a map (the compressed codes) give false.
bool GetPixelFormat(ImagePixelType pixelType, bool useCompression, bool compressionWorks, GLPixelFormat& format);

// Bytes of one pixel as OpenGL reads or writes it in `format`.
int ClientBytesPerPixel(const GLPixelFormat& format);

// Bytes of one texel of an uncompressed internal format as the driver reports it.
std::int32_t BytesPerTexel(GLint internalFormat);

} // namespace vux::impl
