#pragma once
// TextureTargetInfo: which OpenGL texture target the textures use, and how it is chosen from the driver's answers.

#include <GL/glew.h>

#include <cstdint>

namespace vux::impl {

struct TextureTargetInfo {
    // GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE_ARB.
    GLenum Target = GL_TEXTURE_2D;
    // Page sides need not be powers of two.
    std::uint8_t NonPowerOfTwo = 0;
    // An upload in a generic compressed format comes back compressed on Target.
    std::int32_t CompressionWorks = 0;
};

// What the choice asks of the driver. The renderer answers from GLEW and
// real uploads; the choice itself never touches OpenGL.
class GLDriverProbe {
public:
    virtual ~GLDriverProbe() = default;
    // The extension is listed by the driver, e.g. "GL_ARB_texture_rectangle".
    virtual bool HasExtension(const char* name) = 0;
    // A texture of `target` uploaded as GL_COMPRESSED_RGBA_ARB is stored
    // compressed; false without a texture-compression extension.
    virtual bool ProbeCompression(GLenum target, bool powerOfTwo) = 0;
};

// Rectangle textures that compress are used for everything; otherwise 2D
// textures, compressed when asked for and the driver manages it, else with
// free page sides only when the driver lists non-power-of-two textures.
TextureTargetInfo ChooseTextureTarget(GLDriverProbe& probe, bool compression);

// "GL_TEXTURE_2D" or "GL_TEXTURE_RECTANGLE_ARB".
const wchar_t* TextureTargetName(GLenum target);

} // namespace vux::impl
