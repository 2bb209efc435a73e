// GLEW's one initialisation per process.

#include "display/render/opengl/GlewInitializer.h"

#include <GL/glew.h>

#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"

namespace vux::impl {

namespace {
bool g_initialized = false;
} // namespace

GlewInitializer::GlewInitializer() {
    if (g_initialized) return;
    const GLenum result = glewInit();
    // An EGL context leaves GLEW without a GLX display after it has loaded
    // the GL entry points, which are all this back end needs.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::wostringstream message;
        message << L"Failed to initialize GLEW, error: " << result << L" ("
                << Utf8ToWide(reinterpret_cast<const char*>(glewGetErrorString(result))) << L").";
        ThrowException(message);
    }
    g_initialized = true;
}

} // namespace vux::impl
