#pragma once
// Decides the window's video mode, windowed or full screen, and creates the window.

#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/window/Desktop.h"
#include "display/window/Monitor.h"
#include "display/window/VideoMode.h"
#include "display/window/Window.h"

namespace vux {

// The sizes the game accepts and the colour depth of every mode it uses.
struct VideoModeLimits {
    int MinWidth = 1024;
    int MaxWidth = 1280;
    int MinHeight = 768;
    int MaxHeight = 1024;
    int ColorBits = 32;

    VideoModeLimits() = default;
    // Reversed pairs are swapped.
    VideoModeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight, int colorBits);

    bool Contains(const VideoMode& mode) const {
        return MinWidth <= mode.Width && mode.Width <= MaxWidth && MinHeight <= mode.Height && mode.Height <= MaxHeight;
    }
    friend bool operator==(const VideoModeLimits&, const VideoModeLimits&) = default;
};

// Range texts are "<int><one non-blank character><int>", as in "1024-1280";
// anything invalid in either text gives the default limits.
VideoModeLimits ParseResolutionRanges(const std::wstring& rangeX, const std::wstring& rangeY, int colorBits);

class WindowModeController : public virtual RefCounter {
public:
    // Creates the window on the monitor (null: the primary one); a full
    // screen that cannot be had is retried once windowed. Throws when even
    // that fails.
    WindowModeController(const VideoModeLimits& limits, const VideoMode& askedMode, Monitor* monitor, bool fullScreen,
                         bool cooperative, Desktop& desktop = Desktop::Instance());
    ~WindowModeController() override = default;
    WindowModeController(const WindowModeController&) = delete;
    WindowModeController& operator=(const WindowModeController&) = delete;

    // Stores the limits and shows the window at the best mode for its state.
    void SetModeLimits(const VideoModeLimits& limits);
    const VideoModeLimits& GetModeLimits() const { return m_limits; }
    // The modes the player may choose from on the window's monitor.
    std::vector<VideoMode> GetAvailableModes();
    // Applies the available mode closest to `mode`; false, with the old
    // preference kept, when that fails.
    bool SetPreferredMode(const VideoMode& mode, bool fullScreen);
    VideoMode GetPreferredMode();
    // Shows the window at the best mode for that state; false on any failure.
    bool ApplyMode(bool fullScreen);

    const RefCounterPtr<Window>& GetWindow() const { return m_window; }
    const VideoMode& GetWindowedDisplayMode() const { return m_windowedDisplayMode; }
    const RectI& GetClientArea() const { return m_clientArea; }

    // The choices, for a monitor. Exposed for the settings screens and tests.
    std::vector<VideoMode> GetMonitorModeList(Monitor& monitor);
    std::vector<VideoMode> GetAvailableModes(Monitor& monitor);
    VideoMode GetBestFullScreenMode(Monitor& monitor);
    VideoMode GetBestWindowedMode(Monitor& monitor);
    VideoMode GetBestMode(Monitor& monitor, bool fullScreen);
    VideoMode GetClosestAvailableMode(Monitor& monitor, const VideoMode& wanted);

private:
    void CreateWindow(Monitor& monitor, bool fullScreen, bool cooperative);
    RefCounterPtr<Monitor> GetWindowMonitor();

    Desktop& m_desktop;
    VideoModeLimits m_limits;
    VideoMode m_preferredMode;
    RefCounterPtr<Window> m_window;
    VideoMode m_windowedDisplayMode;
    RectI m_clientArea;
};

} // namespace vux
