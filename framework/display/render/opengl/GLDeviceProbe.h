#pragma once
// GLDeviceProbe: the driver's own answers to the texture-target choice, through GLEW and test uploads.

#include "display/render/opengl/TextureTargetInfo.h"

namespace vux::impl {

// Needs the renderer's context current.
class GLDeviceProbe : public GLDriverProbe {
public:
    bool HasExtension(const char* name) override;
    // Uploads a 32 × 32 (power of two) or 32 × 20 picture of random bytes as
    // GL_COMPRESSED_RGBA_ARB and reads back whether it was stored compressed.
    bool ProbeCompression(GLenum target, bool powerOfTwo) override;
};

} // namespace vux::impl
