#pragma once
// vux::impl::ForeignWindowSdl: a foreign child window as SDL knows it (made with SDL_CreateWindowFrom), on X11.

#include "display/window/ForeignWindow.h"

namespace vux::impl {

class DisplaySystemSdl;

class ForeignWindowSdl : public ForeignWindow {
public:
    ForeignWindowSdl(DisplaySystemSdl& system, WindowHandle window) : m_system(system), m_window(window) {}

    WindowHandle GetHandle() override { return m_window; }
    // Asks the X server for the window's parent; false off X11.
    bool IsChild() override;
    std::uintptr_t GetUserData() override;
    void SetUserData(std::uintptr_t data) override;
    // SDL listens to nothing on a window made elsewhere: the window's input,
    // focus, size and paint events are selected on SDL's connection while
    // the window is taken over, and the previous selection put back after.
    WindowMessageHandler* Subclass(WindowMessageHandler& handler) override;
    void Restore(WindowMessageHandler* previous) override;
    void GetClientSize(int& width, int& height) override;
    std::wstring GetTitle() override;
    void SetTitle(const std::wstring& title) override;
    bool IsPointerOverClient() override;
    // X11 has no class cursor: the window's cursor is SDL's default arrow.
    void SetClassCursor(bool show) override;

private:
    DisplaySystemSdl& m_system;
    WindowHandle m_window;
    long m_previousEventMask = 0;
    bool m_eventsSelected = false;
};

} // namespace vux::impl
