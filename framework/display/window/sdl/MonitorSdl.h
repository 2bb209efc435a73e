#pragma once
// A display device over the display system, able to change its mode and put it back.

#include "display/window/DisplaySystem.h"
#include "display/window/Monitor.h"

namespace vux::impl {

class MonitorSdl : public Monitor {
public:
    MonitorSdl(DisplaySystem& system, MonitorHandle display);

    int GetHandle() override { return m_display; }
    std::wstring GetId() override;
    bool IsAttached() override;
    VideoMode GetCurrentMode() override;
    void GetModes(std::vector<VideoMode>& modes) override;
    RectI GetClientArea() override;

    // The device's whole rectangle; 0, 0, 640, 480 when it cannot be queried.
    RectI GetMonitorRect();
    // Switches the device to the mode, keeping the desktop settings it had
    // before the first change of this object. Throws when the system refuses.
    void ChangeDisplayMode(const VideoMode& mode);
    // Back to the desktop settings; never throws, a failure is logged.
    void RestoreOriginalMode();

    bool HasSavedSettings() const { return !m_settingsNotSaved; }
    const DisplaySettings& GetSavedSettings() const { return m_savedSettings; }
    DisplaySystem& GetSystem() { return m_system; }

private:
    DisplaySystem& m_system;
    MonitorHandle m_display;
    bool m_settingsNotSaved = true;
    DisplaySettings m_savedSettings;
};

// Frames around a windowed game window are counted at least this thick.
inline constexpr int MinimumFrameSide = 12;
inline constexpr int MinimumFrameTop = 32;

// Unique by (width, height, bits), sorted by width, height, then bits.
void SortUniqueModes(std::vector<VideoMode>& modes);

} // namespace vux::impl
