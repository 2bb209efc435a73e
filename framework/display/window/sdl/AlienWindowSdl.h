#pragma once
// vux::impl::AlienWindowSdl: the alien window, translating the foreign window's messages before its own handler.

#include <memory>

#include "display/window/AlienWindow.h"
#include "display/window/ForeignWindow.h"
#include "display/window/WindowMessageHandler.h"

namespace vux::impl {

class AlienWindowSdl : public AlienWindow, public WindowMessageHandler {
public:
    // Throws when the foreign window is not a child or is taken over already.
    explicit AlienWindowSdl(std::unique_ptr<ForeignWindow> foreign);
    // Gives the foreign window its own handler back; it is neither hidden nor destroyed.
    ~AlienWindowSdl() override;

    WindowHandle GetHandle() override { return m_foreign->GetHandle(); }
    // Not supported: the foreign window's owner decides its size.
    void SetMode(const VideoMode& mode, bool fullScreen) override;
    VideoMode GetMode() override { return m_mode; }
    bool IsFullScreen() override { return false; }
    void ShowCursor(bool show) override { (void)show; }
    bool IsCursorShown() override { return false; }
    void SetTitle(const std::wstring& title) override;
    std::wstring GetTitle() override { return m_foreign->GetTitle(); }
    bool IsActive() override { return m_active; }
    // Showing takes effect at once when the pointer is over the client area;
    // hiding at the next cursor request.
    void SetSystemCursor(bool show) override;
    bool HasSystemCursor() override { return m_systemCursor; }
    void Hide() override {}

    void Attach(WindowHandle handle) override { (void)handle; }
    // What is not handled here goes on to the foreign window's own handler;
    // input is translated and still passed on.
    bool HandleMessage(WindowMessage& message) override;

private:
    void Measure();
    void SetActive(bool active);
    bool HandleOwn(WindowMessage& message);

    std::unique_ptr<ForeignWindow> m_foreign;
    WindowMessageHandler* m_previous = nullptr;
    VideoMode m_mode{1, 1, 32};
    bool m_systemCursor = true;
    bool m_active = false;
    bool m_leaveTracking = false;
};

} // namespace vux::impl
