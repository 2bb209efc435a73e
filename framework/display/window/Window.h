#pragma once
// The application window: its interface, events and input objects.

#include <string>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/VideoMode.h"
#include "display/window/WindowEventSink.h"

struct SDL_Window;

namespace vux {

// The native window; null for windows that have none (test doubles).
using WindowHandle = SDL_Window*;

// Created through the desktop (Desktop::CreateNewWindow); which mode it shows
// is decided by the window-mode controller. Its keyboard and mouse live as
// long as it does and are destroyed before its event source.
class Window : public EventSourceT<WindowEventSink>, public virtual RefCounter {
public:
    Window() = default;
    ~Window() override = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual WindowHandle GetHandle() = 0;
    // Windowed or full screen at this mode; a failed display-mode change
    // throws and leaves the window as it was.
    virtual void SetMode(const VideoMode& mode, bool fullScreen) = 0;
    // The client area's size and the requested mode's colour bits.
    virtual VideoMode GetMode() = 0;
    virtual bool IsFullScreen() = 0;
    // Adds (true) or withdraws (false) one request to show the system cursor.
    virtual void ShowCursor(bool show) { (void)show; }
    // At least one request is outstanding.
    virtual bool IsCursorShown() { return false; }
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual std::wstring GetTitle() = 0;
    // Active and not minimised.
    virtual bool IsActive() = 0;
    // The system arrow over the client area (true) or no system cursor (false).
    virtual void SetSystemCursor(bool show) = 0;
    virtual bool HasSystemCursor() = 0;
    virtual void Hide() = 0;

    KeyboardInput& GetKeyboardInput() { return m_keyboard; }
    MouseInput& GetMouseInput() { return m_mouse; }

private:
    KeyboardInput m_keyboard;
    MouseInput m_mouse;
};

} // namespace vux
