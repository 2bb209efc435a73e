// The OpenGL context on the SDL window: creation, sharing, making current.

#include "display/render/opengl/GLContext.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"

namespace vux::impl {

namespace {

// The frame-buffer attributes of the window's mode: double buffered RGB,
// no depth and no stencil. False when SDL refuses one.
bool SetPixelFormatAttributes(int colorBits) {
    const bool sixteen = colorBits > 0 && colorBits <= 16;
    bool ok = SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteen ? 5 : 8) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteen ? 6 : 8) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteen ? 5 : 8) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0) == 0;
    ok = ok && SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0) == 0;
    // No profile asked for: SDL then makes a legacy context, which has the
    // fixed-function pipeline and always fits the window's visual.
    ok = ok && SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0) == 0;
    return ok;
}

} // namespace

void GLContext::Attach(Window& window) {
    SDL_Window* handle = window.GetHandle();
    if (m_context != nullptr && handle == m_handle) {
        // The same native window: its pixel format and context stay valid.
        m_window = &window;
        SDL_GL_MakeCurrent(m_handle, m_context);
        return;
    }
    SDL_GLContext old = m_context;
    SDL_Window* oldHandle = m_handle;
    m_window = &window;
    m_handle = handle;
    if (handle == nullptr) {
        m_context = old;
        m_handle = oldHandle;
        Destroy();
        ThrowException(L"Failed to get window device context.");
    }
    if (old == nullptr) {
        if (!SetPixelFormatAttributes(window.GetMode().ColorBits)) {
            Destroy();
            ThrowException(
                L"Failed to find a suitable pixel format for device context -- cannot create OpenGL context.");
        }
        if ((SDL_GetWindowFlags(handle) & SDL_WINDOW_OPENGL) == 0) {
            Destroy();
            ThrowException(L"Failed to set pixel format for device context -- cannot create OpenGL context.");
        }
    } else {
        // The new context shares the old one's objects: it must be current now.
        SDL_GL_MakeCurrent(oldHandle, old);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    }
    m_context = SDL_GL_CreateContext(handle);
    if (old != nullptr) {
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        SDL_GL_DeleteContext(old);
    }
    if (m_context == nullptr) {
        Log(LogError) << L"SDL_GL_CreateContext failed. Error: " << Utf8ToWide(SDL_GetError());
        Destroy();
        ThrowException(L"Failed to create OpenGL context for this window.");
    }
    SDL_GL_MakeCurrent(m_handle, m_context);
}

void GLContext::MakeCurrent() {
    if (m_context != nullptr && m_handle != nullptr && SDL_GL_GetCurrentContext() != m_context)
        SDL_GL_MakeCurrent(m_handle, m_context);
}

void GLContext::Destroy() noexcept {
    if (m_context != nullptr) {
        // Another renderer's context stays current.
        if (SDL_GL_GetCurrentContext() == m_context) SDL_GL_MakeCurrent(m_handle, nullptr);
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    m_handle = nullptr;
    m_window = nullptr;
}

} // namespace vux::impl
