#pragma once
// The application window: windowed or full screen, its messages and its cursor.

#include <memory>

#include "display/window/DisplaySystem.h"
#include "display/window/Window.h"
#include "display/window/WindowMessageHandler.h"
#include "display/window/sdl/DisplayModeHold.h"
#include "display/window/sdl/MonitorSdl.h"

namespace vux::impl {

// Made by the desktop only. While full screen it holds the monitor's changed
// display mode; losing activity then gives the desktop its mode back and
// minimises the window, regaining it switches again.
class WindowSdl : public Window, public WindowMessageHandler {
public:
    WindowSdl(DisplaySystem& system, const RefCounterPtr<MonitorSdl>& monitor, const VideoMode& mode, bool fullScreen,
              bool cooperative, const std::wstring& title);
    ~WindowSdl() override;

    WindowHandle GetHandle() override { return m_handle; }
    void SetMode(const VideoMode& mode, bool fullScreen) override;
    VideoMode GetMode() override;
    bool IsFullScreen() override { return m_fullScreenHold != nullptr; }
    void ShowCursor(bool show) override;
    bool IsCursorShown() override { return m_cursorRequests > 0; }
    void SetTitle(const std::wstring& title) override;
    std::wstring GetTitle() override;
    bool IsActive() override { return m_active; }
    void SetSystemCursor(bool show) override;
    bool HasSystemCursor() override { return m_systemCursor; }
    void Hide() override;

    void Attach(WindowHandle handle) override { m_handle = handle; }
    bool HandleMessage(WindowMessage& message) override;

    bool IsMinimizedFromFullScreen() const { return m_minimizedFromFullScreen; }

private:
    RectI GetWindowedRect(MonitorSdl& monitor, const VideoMode& mode);
    RefCounterPtr<MonitorSdl> GetPresentMonitor();
    void Place(const RectI& rect, bool fullScreen);
    void UpdateCursorClip();
    void SetActive(bool active);
    void OnFullScreenActivity(bool active);

    DisplaySystem& m_system;
    WindowHandle m_handle = nullptr;
    VideoMode m_requestedMode;
    VideoMode m_clientMode;
    std::unique_ptr<DisplayModeHold> m_fullScreenHold;
    bool m_active = false;
    bool m_minimizedFromFullScreen = false;
    // The system arrow is chosen (true) or no system cursor at all.
    bool m_systemCursor = true;
    bool m_leaveTracking = false;
    int m_cursorRequests = 0;
};

} // namespace vux::impl
