#pragma once
// The desktop service: monitors, and the creation of windows.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "display/window/Monitor.h"
#include "display/window/Window.h"

namespace vux {

class Desktop {
public:
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    virtual ~Desktop() = default;

    // The process's desktop, over SDL.
    static Desktop& Instance();

    virtual RefCounterPtr<Monitor> GetPrimaryMonitor() = 0;
    virtual void GetMonitors(std::vector<RefCounterPtr<Monitor>>& monitors) = 0;
    virtual RefCounterPtr<Monitor> GetMonitorOfWindow(Window& window) = 0;
    // A null monitor means the primary one.
    virtual RefCounterPtr<Window> CreateNewWindow(Monitor* monitor, const VideoMode& mode, bool fullScreen,
                                                  bool cooperative, const std::wstring& title) = 0;
    // A window object over a native window made elsewhere.
    virtual RefCounterPtr<Window> CreateAlienWindow(WindowHandle handle) = 0;
};

} // namespace vux
