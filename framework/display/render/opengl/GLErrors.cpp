// Draining OpenGL's error flags.

#include "display/render/opengl/GLErrors.h"

#include <GL/glew.h>

namespace vux::impl {

void ClearGLErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace vux::impl
