// Extension queries and compression probes on the current OpenGL context.

#include "display/render/opengl/GLDeviceProbe.h"

#include "display/image/Image.h"
#include "display/render/opengl/GLErrors.h"

namespace vux::impl {

bool GLDeviceProbe::HasExtension(const char* name) { return glewGetExtension(name) == GL_TRUE; }

// Without either compression extension the probe answers false and uploads nothing.
bool GLDeviceProbe::ProbeCompression(GLenum target, bool powerOfTwo) {
    if (!HasExtension("GL_ARB_texture_compression") && !HasExtension("GL_EXT_texture_compression")) return false;
    // The target's enable state is saved here and restored at the end, so the probe leaves the
    // active unit's enables as it found them.
    const bool wasEnabled = glIsEnabled(target) == GL_TRUE;
    if (!wasEnabled) glEnable(target);
    Image picture(32, powerOfTwo ? 32 : 20, PixelRGBA);
    Image::FillRandom(picture);
    // Stale errors are drained so that the glGetError below reports only this upload.
    ClearGLErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    // Rows are read tightly packed: 32 pixels × 4 bytes = 128 bytes each.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(target, 0, GL_COMPRESSED_RGBA_ARB, picture.Width, picture.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.GetPixels());
    GLint compressed = GL_FALSE;
    // The compressed flag is read only after an error-free upload; a refused format leaves it
    // GL_FALSE and counts as not compressed.
    if (glGetError() == GL_NO_ERROR) glGetTexLevelParameteriv(target, 0, GL_TEXTURE_COMPRESSED_ARB, &compressed);
    glDeleteTextures(1, &name);
    if (!wasEnabled) glDisable(target);
    return compressed == GL_TRUE;
}

} // namespace vux::impl
