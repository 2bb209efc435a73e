#pragma once
// GLContext: the renderer's OpenGL context on the SDL window it draws into.

#include <SDL2/SDL.h>

#include "core/RefCounter.h"
#include "display/window/Window.h"

namespace vux::impl {

// The window must have been made for OpenGL (SDL_WINDOW_OPENGL): SDL cannot
// give an existing window a GL pixel format.
class GLContext {
public:
    GLContext() = default;
    ~GLContext() { Destroy(); }
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Creates the context on the window, or keeps it when the window's native
    // window is the one it already draws to. A context made for another native
    // window shares its objects with the old one, so textures survive. Throws
    // on failure, the record then destroyed.
    void Attach(Window& window);
    // Current on this thread, when it exists and another context is.
    void MakeCurrent();
    // Drops the context and the window.
    void Destroy() noexcept;

    bool IsValid() const { return m_context != nullptr; }
    SDL_Window* GetHandle() const { return m_handle; }
    SDL_GLContext GetContext() const { return m_context; }

private:
    RefCounterPtr<Window> m_window;
    SDL_Window* m_handle = nullptr;
    SDL_GLContext m_context = nullptr;
};

} // namespace vux::impl
