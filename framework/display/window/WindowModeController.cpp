// Video-mode choice for the application window, and its creation.
#include "display/window/WindowModeController.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>

#include "core/Exception.h"
#include "core/Log.h"

namespace vux {
namespace {

// Near-equal shapes count as equal within this distance of aspect ratios.
constexpr float AspectDeadBand = 0.01f;
// Used when the largest listed mode has zero height, so that no aspect can be taken from it.
constexpr float DefaultMonitorAspect = 4.0f / 3.0f;
// Narrower modes, as well as portrait or square ones, are left out of the list, except for the
// first mode.
constexpr int MinimumListedWidth = 640;
// Size of the windowed fallback when nothing in the limits suits; its colour bits come from the
// limits.
constexpr int FallbackWidth = 800;
constexpr int FallbackHeight = 600;

// Width over height as a float: 1920x1080 gives about 1.778 and 1280x1024 gives 1.25.
float AspectOf(const VideoMode& mode) { return static_cast<float>(mode.Width) / static_cast<float>(mode.Height); }

void SkipBlanks(const std::wstring& text, std::size_t& at) {
    while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at]))) ++at;
}

// A decimal integer after optional blanks, as scanf's %d reads it; values
// beyond int are clamped.
bool ReadInt(const std::wstring& text, std::size_t& at, int& value) {
    SkipBlanks(text, at);
    std::size_t i = at;
    bool negative = false;
    // The sign is consumed only if digits follow; on failure `at` has moved past the leading
    // blanks only.
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    const std::size_t digitsStart = i;
    long long number = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        // Clamping at each digit keeps number at most INT_MAX, so "99999999999" reads as
        // 2147483647 and "-99999999999" as -2147483647.
        number = std::min<long long>(number * 10 + (text[i] - L'0'), std::numeric_limits<int>::max());
        ++i;
    }
    if (i == digitsStart) return false;
    value = static_cast<int>(negative ? -number : number);
    at = i;
    return true;
}

bool ParseRange(const std::wstring& text, int& first, int& second) {
    std::size_t at = 0;
    if (!ReadInt(text, at, first)) return false;
    SkipBlanks(text, at);
    if (at >= text.size()) return false;
    // Any single character separates the two numbers: "640-1024", "640x1024" and "640 , 1024" all
    // give 640 and 1024. Text after the second number is ignored.
    ++at; // the separator, whatever it is
    if (!ReadInt(text, at, second)) return false;
    // A zero at either end rejects the range, so "0-1024" fails.
    return first != 0 && second != 0;
}

} // namespace

// Ends given in either order are sorted: widths (1024, 640) give MinWidth 640 and MaxWidth 1024.
VideoModeLimits::VideoModeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight, int colorBits)
    : MinWidth(std::min(minWidth, maxWidth)),
      MaxWidth(std::max(minWidth, maxWidth)),
      MinHeight(std::min(minHeight, maxHeight)),
      MaxHeight(std::max(minHeight, maxHeight)),
      ColorBits(colorBits) {}

VideoModeLimits ParseResolutionRanges(const std::wstring& rangeX, const std::wstring& rangeY, int colorBits) {
    int minWidth = 0;
    int maxWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;
    // If either range fails to parse, default limits are returned for both axes, not just for the
    // bad one.
    if (!ParseRange(rangeX, minWidth, maxWidth)) return VideoModeLimits();
    if (!ParseRange(rangeY, minHeight, maxHeight)) return VideoModeLimits();
    return VideoModeLimits(minWidth, maxWidth, minHeight, maxHeight, colorBits);
}

WindowModeController::WindowModeController(const VideoModeLimits& limits, const VideoMode& askedMode, Monitor* monitor,
                                           bool fullScreen, bool cooperative, Desktop& desktop)
    : m_desktop(desktop), m_limits(limits), m_preferredMode(askedMode) {
    // A null monitor selects the primary one.
    RefCounterPtr<Monitor> target(monitor);
    if (!target) target = m_desktop.GetPrimaryMonitor();

    // Recorded here once; GetMonitorModeList drops any mode larger than this.
    m_windowedDisplayMode = target->GetCurrentMode();
    // No asked mode means the desktop's current mode. It is then snapped into the limits, and
    // becomes empty when no available mode has a near enough shape.
    if (m_preferredMode.IsEmpty()) m_preferredMode = m_windowedDisplayMode;
    m_preferredMode = GetClosestAvailableMode(*target, m_preferredMode);
    // The area used for fitting windows while there is no window yet, or while the window is full
    // screen.
    m_clientArea = target->GetClientArea();

    RefCounterPtr<Monitor> primary = m_desktop.GetPrimaryMonitor();
    Log(LogInfo) << L"WindowModeController created." << L" Monitor: " << target->GetId() << L" (Primary: "
                 << primary->GetId() << L")" << L" FullScreen: " << fullScreen << L" CooperativeMode: " << cooperative
                 << L" AskedMode: " << ToWString(askedMode) << L" PreferredMode: " << ToWString(m_preferredMode)
                 << L" WindowedDisplayMode: " << ToWString(m_windowedDisplayMode);

    // A failed full-screen creation is retried once as a window; a failed windowed creation
    // propagates to the caller.
    try {
        CreateWindow(*target, fullScreen, cooperative);
    } catch (...) {
        if (!fullScreen) throw;
        CreateWindow(*target, false, cooperative);
    }
}

void WindowModeController::CreateWindow(Monitor& monitor, bool fullScreen, bool cooperative) {
    // On the first creation m_window is still null, so a windowed choice is fitted to
    // m_clientArea.
    const VideoMode mode = GetBestMode(monitor, fullScreen);
    m_window = m_desktop.CreateNewWindow(&monitor, mode, fullScreen, cooperative, L"");
    Log(LogInfo) << L"WindowModeController create window." << L" FullScreen: " << fullScreen << L" BestMode: "
                 << ToWString(mode);
}

RefCounterPtr<Monitor> WindowModeController::GetWindowMonitor() { return m_desktop.GetMonitorOfWindow(*m_window); }

std::vector<VideoMode> WindowModeController::GetMonitorModeList(Monitor& monitor) {
    std::vector<VideoMode> all;
    monitor.GetModes(all);
    Log(LogInfo) << L"WindowModeController enumerate video modes." << L" Monitor: " << monitor.GetId()
                 << L" All Modes: " << ToWString(all);
    std::vector<VideoMode> list;
    if (all.empty()) return list;
    // The first mode always comes, with its own depth: some mode must be
    // offered even on a display that lists nothing else usable.
    list.push_back(all.front());
    for (std::size_t i = 1; i < all.size(); ++i) {
        const VideoMode& mode = all[i];
        // Portrait or square modes, and modes under 640 wide, are skipped: 600x800 and 512x384
        // never appear.
        if (mode.Width <= mode.Height || mode.Width < MinimumListedWidth) continue;
        if (mode.Width > m_windowedDisplayMode.Width || mode.Height > m_windowedDisplayMode.Height) continue;
        // Compared only with the last kept mode. Because GetModes sorts by width, then height,
        // then bits, all depths of one size lie together, and only the first of them is kept.
        if (mode.SameSize(list.back())) continue;
        // Listed modes take the limits' colour bits in place of the device's, so comparisons with
        // the preferred mode and with the limits use the configured depth.
        list.push_back(VideoMode{mode.Width, mode.Height, m_limits.ColorBits});
    }
    return list;
}

std::vector<VideoMode> WindowModeController::GetAvailableModes(Monitor& monitor) {
    std::vector<VideoMode> available;
    for (const VideoMode& mode : GetMonitorModeList(monitor)) {
        if (m_limits.Contains(mode)) available.push_back(mode);
    }
    return available;
}

std::vector<VideoMode> WindowModeController::GetAvailableModes() { return GetAvailableModes(*GetWindowMonitor()); }

VideoMode WindowModeController::GetBestFullScreenMode(Monitor& monitor) {
    const std::vector<VideoMode> list = GetMonitorModeList(monitor);
    std::vector<VideoMode> available;
    for (const VideoMode& mode : list) {
        if (m_limits.Contains(mode)) available.push_back(mode);
    }
    // Throwing here during construction makes the constructor retry as a window.
    if (available.empty()) ThrowException(L"Cannot find suitable full screen video mode.");

    // List is not empty here, since available came from it. Its last entry is the largest mode by
    // the sort order, and that mode's shape stands for the monitor's.
    const VideoMode& largest = list.back();
    const float monitorAspect = largest.Height != 0 ? AspectOf(largest) : DefaultMonitorAspect;
    // The preferred size beats everything else. Otherwise a shape closer to the monitor's by at
    // least 0.01 wins, and near-equal shapes go to the wider mode. On a 1920x1080 monitor,
    // 1280x720 beats 1280x1024, and 1920x1080 beats 1280x720.
    const auto isLess = [&](const VideoMode& a, const VideoMode& b) {
        const bool aPreferred = a.SameSize(m_preferredMode);
        const bool bPreferred = b.SameSize(m_preferredMode);
        if (aPreferred != bPreferred) return bPreferred;
        const float da = std::fabs(AspectOf(a) - monitorAspect);
        const float db = std::fabs(AspectOf(b) - monitorAspect);
        if (da - db >= AspectDeadBand) return true;
        if (db - da >= AspectDeadBand) return false;
        return a.Width < b.Width;
    };
    // A linear maximum: best changes only when it is strictly less than a candidate, so under a
    // full tie the earlier mode stays.
    VideoMode best = available.front();
    for (std::size_t i = 1; i < available.size(); ++i) {
        if (isLess(best, available[i])) best = available[i];
    }
    return best;
}

VideoMode WindowModeController::GetBestWindowedMode(Monitor& monitor) {
    // While windowed, the monitor's present client area is used. While full screen, or before any
    // window exists, the area saved at construction or on entering full screen is used instead.
    const RectI area = (m_window && !m_window->IsFullScreen()) ? monitor.GetClientArea() : m_clientArea;
    const std::vector<VideoMode> available = GetAvailableModes(monitor);

    VideoMode chosen;
    if (!available.empty()) {
        float wanted = 0.0f;
        // The wanted shape is the preferred mode's, or else the area's. It stays 0 when neither
        // has a height.
        if (m_preferredMode.Height != 0)
            wanted = AspectOf(m_preferredMode);
        else if (area.Height() > 0)
            wanted = static_cast<float>(area.Width()) / static_cast<float>(area.Height());
        // An exact match of the preferred mode, size and bits alike, is taken as it is.
        if (std::find(available.begin(), available.end(), m_preferredMode) != available.end()) {
            chosen = m_preferredMode;
        } else {
            // Seeding the search with twice the wanted aspect rejects shapes far from it. A wanted
            // shape of 1.333 accepts only distances under about 2.667. With wanted 0 no distance
            // is below 0, so chosen stays empty and the fallback applies.
            float bestDistance = 2.0f * wanted;
            for (const VideoMode& mode : available) {
                const float distance = std::fabs(AspectOf(mode) - wanted);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    chosen = mode;
                }
            }
        }
    }
    // No mode in the limits, or none of a near enough shape: a plain window
    // rather than one of no size at all.
    if (chosen.IsEmpty() || chosen.Width <= 0 || chosen.Height <= 0)
        chosen = VideoMode{FallbackWidth, FallbackHeight, m_limits.ColorBits};

    // An area too small for any window cannot be fitted into; the system
    // will place the window as best it can.
    if (area.Width() <= 0 || area.Height() <= 0) return chosen;
    // Scales down uniformly to fit the area. 1280x1024 in a 1920x1000 area gives scale min(1.5,
    // 0.9765625), which makes it 1250x1000. The test on height is >=, so a mode exactly as tall as
    // the area enters here with a scale of at most 1.
    if (chosen.Width > area.Width() || chosen.Height >= area.Height()) {
        const double scale = std::min(static_cast<double>(area.Width()) / chosen.Width,
                                      static_cast<double>(area.Height()) / chosen.Height);
        chosen.Width = static_cast<int>(chosen.Width * scale);
        chosen.Height = static_cast<int>(chosen.Height * scale);
    }
    return chosen;
}

VideoMode WindowModeController::GetBestMode(Monitor& monitor, bool fullScreen) {
    return fullScreen ? GetBestFullScreenMode(monitor) : GetBestWindowedMode(monitor);
}

VideoMode WindowModeController::GetClosestAvailableMode(Monitor& monitor, const VideoMode& wanted) {
    const std::vector<VideoMode> available = GetAvailableModes(monitor);
    // An exact match, size and bits alike, is returned unchanged.
    if (std::find(available.begin(), available.end(), wanted) != available.end()) return wanted;
    // A wanted mode of no size has no shape to be near to.
    if (wanted.Width <= 0 || wanted.Height <= 0) return VideoMode{};
    const float wantedAspect = AspectOf(wanted);
    VideoMode best;
    float bestDistance = 0.0f;
    for (const VideoMode& mode : available) {
        const float distance = std::fabs(AspectOf(mode) - wantedAspect);
        // Shapes differing by more than twice the wanted aspect are ignored; if all are ignored,
        // the empty mode is returned.
        if (distance > 2.0f * wantedAspect) continue;
        // The smallest aspect distance wins, and exact ties go to the wider mode. Wanting 1000x750
        // from 800x600 and 1024x768 gives 1024x768.
        if (best.IsEmpty() || distance < bestDistance || (distance == bestDistance && mode.Width > best.Width)) {
            best = mode;
            bestDistance = distance;
        }
    }
    return best;
}

// Needs a window. The new limits are stored before the mode is changed, keeping the current
// full-screen state, and a failed SetMode propagates with the new limits already kept.
void WindowModeController::SetModeLimits(const VideoModeLimits& limits) {
    m_limits = limits;
    RefCounterPtr<Monitor> monitor = GetWindowMonitor();
    const bool fullScreen = m_window->IsFullScreen();
    m_window->SetMode(GetBestMode(*monitor, fullScreen), fullScreen);
}

bool WindowModeController::ApplyMode(bool fullScreen) {
    try {
        RefCounterPtr<Monitor> monitor = GetWindowMonitor();
        // Measured at the desktop's resolution, for a later return to a window.
        if (fullScreen && !m_window->IsFullScreen()) m_clientArea = monitor->GetClientArea();
        const VideoMode mode = GetBestMode(*monitor, fullScreen);
        m_window->SetMode(mode, fullScreen);
        Log(LogInfo) << L"WindowModeController change video mode." << L" FullScreen: " << fullScreen
                     << L" PreferredMode: " << ToWString(m_preferredMode) << L" BestMode: " << ToWString(mode);
        return true;
    } catch (...) {
        return false;
    }
}

bool WindowModeController::SetPreferredMode(const VideoMode& mode, bool fullScreen) {
    // Restored when applying fails, so a refused change leaves the stored preference as it was.
    const VideoMode previous = m_preferredMode;
    // The request is snapped into the limits first. A mode with no near shape becomes empty, and
    // the best-mode choice then works without a preference.
    m_preferredMode = GetClosestAvailableMode(*GetWindowMonitor(), mode);
    if (!ApplyMode(fullScreen)) {
        m_preferredMode = previous;
        return false;
    }
    return true;
}

VideoMode WindowModeController::GetPreferredMode() {
    // With no preference stored, reports what the best-mode choice for the current screen state
    // would pick, snapped to an available mode.
    if (!m_preferredMode.IsEmpty()) return m_preferredMode;
    RefCounterPtr<Monitor> monitor = GetWindowMonitor();
    return GetClosestAvailableMode(*monitor, GetBestMode(*monitor, m_window->IsFullScreen()));
}

} // namespace vux
