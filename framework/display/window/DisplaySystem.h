#pragma once
// The system calls behind monitors, display modes and native windows.

#include <string>
#include <vector>

#include "core/Rect.h"
#include "display/window/Window.h"

namespace vux::impl {

class WindowMessageHandler;

// A display device; -1 names none.
using MonitorHandle = int;

// One display setting of a device, as the system lists it.
struct DisplaySettings {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    // Refresh rate in Hz; 0 with UseFrequency false leaves it to the system.
    int Frequency = 0;
    bool UseFrequency = true;
};

struct DisplayInfo {
    std::wstring Name;
    RectI Bounds;
    // The bounds without panels and task bars.
    RectI WorkArea;
};

enum class NativeShow { Show, Hide, Minimize };

// Implemented on SDL (DisplaySystemSdl) and by a scriptable fake for tests:
// display modes cannot be changed under Xvfb. Result codes are 0 for success.
class DisplaySystem {
public:
    DisplaySystem() = default;
    DisplaySystem(const DisplaySystem&) = delete;
    DisplaySystem& operator=(const DisplaySystem&) = delete;
    // Makes the monitors' sentry forget what it recorded through this system.
    virtual ~DisplaySystem();

    // Displays.
    virtual MonitorHandle GetPrimaryDisplay() = 0;
    virtual std::vector<MonitorHandle> GetDisplays() = 0;
    virtual MonitorHandle GetDisplayOfWindow(WindowHandle window) = 0;
    virtual bool GetDisplayInfo(MonitorHandle display, DisplayInfo& info) = 0;
    virtual bool GetCurrentSettings(MonitorHandle display, DisplaySettings& settings) = 0;
    // The index-th setting the device lists; false past the end.
    virtual bool EnumSettings(MonitorHandle display, int index, DisplaySettings& settings) = 0;
    virtual int TestSettings(MonitorHandle display, const DisplaySettings& settings) = 0;
    virtual int ApplySettings(MonitorHandle display, const DisplaySettings& settings) = 0;
    // Back to the device's desktop settings.
    virtual int RestoreSettings(MonitorHandle display) = 0;
    // The crash and shut-down path: puts saved settings back, whatever it costs.
    virtual void ForceSettings(MonitorHandle display, const DisplaySettings& settings) noexcept = 0;

    // Native windows. Rectangles are client areas in desktop pixels.
    // Creation calls handler.Attach with the new handle before it returns
    // and routes the window's messages to the handler from then on.
    virtual WindowHandle CreateNativeWindow(WindowMessageHandler& handler, const std::wstring& title, const RectI& rect,
                                            bool fullScreen) = 0;
    virtual void DestroyNativeWindow(WindowHandle window) = 0;
    virtual void PlaceWindow(WindowHandle window, const RectI& rect, bool fullScreen) = 0;
    virtual RectI GetWindowRect(WindowHandle window) = 0;
    virtual void GetClientSize(WindowHandle window, int& width, int& height) = 0;
    virtual void ShowNativeWindow(WindowHandle window, NativeShow show) = 0;
    virtual void RaiseWindow(WindowHandle window) = 0;
    virtual bool IsMinimized(WindowHandle window) = 0;
    virtual void SetWindowTitle(WindowHandle window, const std::wstring& title) = 0;
    virtual std::wstring GetWindowTitle(WindowHandle window) = 0;
    // Keeps the pointer inside the window while clip is true.
    virtual void ClipCursor(WindowHandle window, bool clip) = 0;
    virtual bool IsMouseOverClient(WindowHandle window) = 0;
    virtual void SetSystemCursorVisible(bool visible) = 0;
};

} // namespace vux::impl
