#pragma once
// A window without a native window for renderer tests: a settable mode and
// hand-fired change events.

#include <string>

#include "display/window/Window.h"

namespace vux::test {

class NullRenderWindow : public Window {
public:
    explicit NullRenderWindow(int width = 800, int height = 600) : m_mode{width, height, 32} {}

    WindowHandle GetHandle() override { return nullptr; }
    // Takes the mode and fires OnWindowChanged as a real window would.
    void SetMode(const VideoMode& mode, bool fullScreen) override {
        const bool fullScreenChanged = fullScreen != m_fullScreen;
        m_mode = mode;
        m_fullScreen = fullScreen;
        const int flags = WindowChangedSize | (fullScreenChanged ? WindowChangedFullScreen : 0);
        FireEvent(&WindowEventSink::OnWindowChanged, *this, flags);
    }
    VideoMode GetMode() override { return m_mode; }
    bool IsFullScreen() override { return m_fullScreen; }
    void SetTitle(const std::wstring& title) override { m_title = title; }
    std::wstring GetTitle() override { return m_title; }
    bool IsActive() override { return true; }
    void SetSystemCursor(bool show) override { m_systemCursor = show; }
    bool HasSystemCursor() override { return m_systemCursor; }
    void Hide() override {}

private:
    VideoMode m_mode;
    bool m_fullScreen = false;
    bool m_systemCursor = true;
    std::wstring m_title;
};

} // namespace vux::test
