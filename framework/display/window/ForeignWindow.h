#pragma once
// vux::impl::ForeignWindow: what an alien window needs of the foreign child window it stands in front of.

#include <cstdint>
#include <string>

#include "display/window/Window.h"

namespace vux::impl {

class WindowMessageHandler;

// One implementation over SDL and X11 (ForeignWindowSdl) and a fake for tests.
class ForeignWindow {
public:
    virtual ~ForeignWindow() = default;

    virtual WindowHandle GetHandle() = 0;
    // Has a parent window other than the screen's root.
    virtual bool IsChild() = 0;
    // 0 unless some object has taken the window over.
    virtual std::uintptr_t GetUserData() = 0;
    virtual void SetUserData(std::uintptr_t data) = 0;
    // Routes the window's messages to `handler` from now on; returns the
    // handler they went to before (null when none).
    virtual WindowMessageHandler* Subclass(WindowMessageHandler& handler) = 0;
    // Puts `previous` back as the window's handler.
    virtual void Restore(WindowMessageHandler* previous) = 0;
    virtual void GetClientSize(int& width, int& height) = 0;
    virtual std::wstring GetTitle() = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual bool IsPointerOverClient() = 0;
    // The window's own cursor (true) or no cursor (false) over the client area.
    virtual void SetClassCursor(bool show) = 0;
};

} // namespace vux::impl
