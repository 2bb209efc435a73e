// Monitors of the desktop, and the windows it creates.
#include "display/window/sdl/DesktopSdl.h"

#include <memory>

#include "core/Exception.h"
#include "display/window/sdl/AlienWindowSdl.h"
#include "display/window/sdl/DisplaySystemSdl.h"
#include "display/window/sdl/ForeignWindowSdl.h"
#include "display/window/sdl/MonitorSdl.h"
#include "display/window/sdl/WindowSdl.h"

namespace vux {

// Desktop::Instance always gives the SDL desktop singleton. That desktop is the default desktop of
// WindowModeController.
Desktop& Desktop::Instance() { return SingletonHolderT<impl::DesktopSdl>::Instance(); }

namespace impl {

// Binds to the process-wide SDL display system.
DesktopSdl::DesktopSdl() : m_system(DisplaySystemSdl::Instance()) {}

RefCounterPtr<Monitor> DesktopSdl::GetPrimaryMonitor() {
    // Each call makes a new MonitorSdl, so two calls give two objects for the same display.
    return RefCounterPtr<Monitor>(new MonitorSdl(m_system, m_system.GetPrimaryDisplay()));
}

void DesktopSdl::GetMonitors(std::vector<RefCounterPtr<Monitor>>& monitors) {
    // Cleared first, then filled with one monitor per handle, in the order GetDisplays gives them.
    monitors.clear();
    for (MonitorHandle display : m_system.GetDisplays())
        monitors.push_back(RefCounterPtr<Monitor>(new MonitorSdl(m_system, display)));
}

RefCounterPtr<Monitor> DesktopSdl::GetMonitorOfWindow(Window& window) {
    // Over the SDL system, a window whose display cannot be found gets the primary display.
    return RefCounterPtr<Monitor>(new MonitorSdl(m_system, m_system.GetDisplayOfWindow(window.GetHandle())));
}

RefCounterPtr<Window> DesktopSdl::CreateNewWindow(Monitor* monitor, const VideoMode& mode, bool fullScreen,
                                                  bool cooperative, const std::wstring& title) {
    RefCounterPtr<MonitorSdl> parent;
    // A null monitor means the primary display.
    if (monitor == nullptr) {
        parent = new MonitorSdl(m_system, m_system.GetPrimaryDisplay());
    } else {
        // Rejects Monitor objects of other kinds and MonitorSdl objects built over a different
        // DisplaySystem, by comparing addresses.
        auto* own = dynamic_cast<MonitorSdl*>(monitor);
        // A monitor of another desktop would change modes behind this one's back.
        if (own == nullptr || &own->GetSystem() != &m_system)
            RaiseInvalidArgument(L"DesktopSdl::CreateNewWindow(pParentMonitor)");
        parent = own;
    }
    return RefCounterPtr<Window>(new WindowSdl(m_system, parent, mode, fullScreen, cooperative, title));
}

RefCounterPtr<Window> DesktopSdl::CreateAlienWindow(WindowHandle handle) {
    // Foreign windows are reached through SDL's own window list.
    auto* sdl = dynamic_cast<DisplaySystemSdl*>(&m_system);
    if (sdl == nullptr) RaiseNotImplemented(L"DesktopSdl::CreateAlienWindow");
    // The AlienWindowSdl constructor throws when the handle is not a child window or is already
    // taken over.
    return RefCounterPtr<Window>(new AlienWindowSdl(std::make_unique<ForeignWindowSdl>(*sdl, handle)));
}

} // namespace impl
} // namespace vux
