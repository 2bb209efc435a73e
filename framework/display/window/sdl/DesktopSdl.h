#pragma once
// The desktop over the display system: monitors and window creation.

#include "core/FrameworkSingleton.h"
#include "display/window/Desktop.h"
#include "display/window/DisplaySystem.h"

namespace vux::impl {

class DesktopSdl : public Desktop, public FrameworkSingleton {
public:
    // Over the SDL display system (the process's desktop).
    DesktopSdl();
    // Over another display system (tests).
    explicit DesktopSdl(DisplaySystem& system) : m_system(system) {}

    RefCounterPtr<Monitor> GetPrimaryMonitor() override;
    void GetMonitors(std::vector<RefCounterPtr<Monitor>>& monitors) override;
    RefCounterPtr<Monitor> GetMonitorOfWindow(Window& window) override;
    RefCounterPtr<Window> CreateNewWindow(Monitor* monitor, const VideoMode& mode, bool fullScreen, bool cooperative,
                                          const std::wstring& title) override;
    RefCounterPtr<Window> CreateAlienWindow(WindowHandle handle) override;

    DisplaySystem& GetSystem() { return m_system; }

private:
    DisplaySystem& m_system;
};

} // namespace vux::impl
