#pragma once
// GLDriverHooks: stand-ins for driver answers that a test cannot get from a real driver.

#include <GL/glew.h>

#include <functional>

namespace vux::impl {

class GLDriverProbe;

// Empty hooks leave the driver's own answers; the program never sets any.
struct GLDriverHooks {
    // Answers the extension queries and compression probes of the texture-target
    // choice in place of the driver. Not owned; must outlive the renderer.
    GLDriverProbe* Probe = nullptr;
    // Asked after each page upload with the page index, when OpenGL reported
    // no error: an error code to report in its place, or GL_NO_ERROR.
    std::function<GLenum(int page)> PageUploadError;
    // Sets the swap interval in place of SDL (0 on success, as SDL answers).
    std::function<int(int interval)> SwapInterval;
    // Behave as if the driver had no active-texture entry point.
    bool NoMultitexture = false;
};

} // namespace vux::impl
