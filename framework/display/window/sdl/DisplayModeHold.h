#pragma once
// Keeps a monitor in a changed display mode for as long as it lives.

#include "core/RefCounter.h"
#include "display/window/sdl/MonitorSdl.h"

namespace vux::impl {

// A full-screen window holds one: making it switches the monitor to the
// mode, destroying it puts the desktop's mode back.
class DisplayModeHold {
public:
    DisplayModeHold(const RefCounterPtr<MonitorSdl>& monitor, const VideoMode& mode) : m_monitor(monitor) {
        m_monitor->ChangeDisplayMode(mode);
    }
    ~DisplayModeHold() { m_monitor->RestoreOriginalMode(); }
    DisplayModeHold(const DisplayModeHold&) = delete;
    DisplayModeHold& operator=(const DisplayModeHold&) = delete;

    MonitorSdl& GetMonitor() const { return *m_monitor; }

private:
    RefCounterPtr<MonitorSdl> m_monitor;
};

} // namespace vux::impl
