#pragma once
// A scriptable display system: displays, mode lists, refused settings and native windows in memory.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "display/window/DisplaySystem.h"
#include "display/window/WindowMessageHandler.h"

namespace vux::test {

struct FakeDisplay {
    impl::DisplayInfo Info;
    bool Attached = true;
    // What the device shows now, and what a restore brings back.
    impl::DisplaySettings Current;
    impl::DisplaySettings Desktop;
    // In the order the device lists them (duplicates and refresh rates included).
    std::vector<impl::DisplaySettings> Listed;
    // Decides tests and applies; by default a setting must be listed (with
    // its refresh rate when one is asked for).
    std::function<bool(const impl::DisplaySettings&)> Accepts;
    // Non-zero: every apply, or every restore, fails with this code.
    int ApplyFailure = 0;
    int RestoreFailure = 0;
};

struct FakeNativeWindow {
    impl::WindowMessageHandler* Handler = nullptr;
    std::wstring Title;
    RectI Rect;
    impl::MonitorHandle Display = 0;
    bool FullScreen = false;
    bool Visible = false;
    bool Minimized = false;
    bool Clipped = false;
    bool Raised = false;
    int Placements = 0;
};

class FakeDisplaySystem : public impl::DisplaySystem {
public:
    // A display at (left, top) of the given desktop setting, whose work area
    // leaves `panel` pixels at the bottom, listing exactly `listed`.
    impl::MonitorHandle AddDisplay(const std::wstring& name, const impl::DisplaySettings& desktop,
                                   std::vector<impl::DisplaySettings> listed, int left = 0, int top = 0,
                                   int panel = 40);
    FakeDisplay& Display(impl::MonitorHandle display) { return m_displays.at(static_cast<std::size_t>(display)); }

    FakeNativeWindow& Native(WindowHandle window) { return m_windows.at(window); }
    std::size_t GetWindowCount() const { return m_windows.size(); }
    // Delivers a message to the window's handler, as the pump would.
    bool Send(WindowHandle window, impl::WindowMessage message);

    // Every display-mode call, in order: "test 0 1024x768x32@85" ("@-"
    // without frequency), "apply ...", "restore 0", "force 0 ...".
    std::vector<std::string> Calls;
    bool RefuseWindowCreation = false;
    // Widths above this are cut by the "system" when a window is placed.
    int MaximumWindowWidth = 100000;
    bool MouseOverClient = false;
    bool SystemCursorVisible = true;
    int SystemCursorChanges = 0;

    impl::MonitorHandle GetPrimaryDisplay() override { return 0; }
    std::vector<impl::MonitorHandle> GetDisplays() override;
    impl::MonitorHandle GetDisplayOfWindow(WindowHandle window) override;
    bool GetDisplayInfo(impl::MonitorHandle display, impl::DisplayInfo& info) override;
    bool GetCurrentSettings(impl::MonitorHandle display, impl::DisplaySettings& settings) override;
    bool EnumSettings(impl::MonitorHandle display, int index, impl::DisplaySettings& settings) override;
    int TestSettings(impl::MonitorHandle display, const impl::DisplaySettings& settings) override;
    int ApplySettings(impl::MonitorHandle display, const impl::DisplaySettings& settings) override;
    int RestoreSettings(impl::MonitorHandle display) override;
    void ForceSettings(impl::MonitorHandle display, const impl::DisplaySettings& settings) noexcept override;

    WindowHandle CreateNativeWindow(impl::WindowMessageHandler& handler, const std::wstring& title, const RectI& rect,
                                    bool fullScreen) override;
    void DestroyNativeWindow(WindowHandle window) override;
    void PlaceWindow(WindowHandle window, const RectI& rect, bool fullScreen) override;
    RectI GetWindowRect(WindowHandle window) override;
    void GetClientSize(WindowHandle window, int& width, int& height) override;
    void ShowNativeWindow(WindowHandle window, impl::NativeShow show) override;
    void RaiseWindow(WindowHandle window) override;
    bool IsMinimized(WindowHandle window) override;
    void SetWindowTitle(WindowHandle window, const std::wstring& title) override;
    std::wstring GetWindowTitle(WindowHandle window) override;
    void ClipCursor(WindowHandle window, bool clip) override;
    bool IsMouseOverClient(WindowHandle window) override;
    void SetSystemCursorVisible(bool visible) override;

private:
    bool IsKnown(impl::MonitorHandle display) const {
        return display >= 0 && static_cast<std::size_t>(display) < m_displays.size();
    }
    bool Accepts(impl::MonitorHandle display, const impl::DisplaySettings& settings);

    std::vector<FakeDisplay> m_displays;
    std::map<WindowHandle, FakeNativeWindow> m_windows;
    std::uintptr_t m_nextWindow = 1;
};

// "1024x768x32@85", or "@-" when no frequency is asked for.
std::string SettingsText(const impl::DisplaySettings& settings);

// A listed setting.
inline impl::DisplaySettings Setting(int width, int height, int bits, int frequency = 60) {
    return impl::DisplaySettings{width, height, bits, frequency, true};
}

} // namespace vux::test
