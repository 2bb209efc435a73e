// Display devices: identity, mode lists, client area, mode change and restore.
#include "display/window/sdl/MonitorSdl.h"

#include <algorithm>
#include <sstream>

#include "core/Exception.h"
#include "core/Log.h"
#include "display/window/sdl/MonitorsSuperSentry.h"

namespace vux::impl {
namespace {

// Refresh rates above this are stepped down until the device takes one.
constexpr int HighestSteppedFrequency = 75;
// Trace with a desktop rate of 85: 85 is tested, then 80, then the loop ends at 75, which is
// tested once more below. A rate of 75 or less skips the loop entirely.
constexpr int FrequencyStep = 5;

} // namespace

// Duplicates are dropped first, keeping the first copy of each. The stable sort keeps the input
// order among modes that tie on width, height and bits. Example: 800x600x32, 640x480x16,
// 800x600x32, 640x480x32 becomes 640x480x16, 640x480x32, 800x600x32.
void SortUniqueModes(std::vector<VideoMode>& modes) {
    std::vector<VideoMode> unique;
    for (const VideoMode& mode : modes) {
        if (std::find(unique.begin(), unique.end(), mode) == unique.end()) unique.push_back(mode);
    }
    std::stable_sort(unique.begin(), unique.end(), [](const VideoMode& a, const VideoMode& b) {
        if (a.Width != b.Width) return a.Width < b.Width;
        if (a.Height != b.Height) return a.Height < b.Height;
        // Bits are compared as unsigned values.
        return static_cast<unsigned>(a.ColorBits) < static_cast<unsigned>(b.ColorBits);
    });
    modes = std::move(unique);
}

MonitorSdl::MonitorSdl(DisplaySystem& system, MonitorHandle display) : m_system(system), m_display(display) {}

std::wstring MonitorSdl::GetId() {
    DisplayInfo info;
    // An unknown or detached display gives an empty id.
    if (!m_system.GetDisplayInfo(m_display, info)) return L"";
    // Display names repeat (two monitors of one model), the index does not.
    return std::to_wstring(m_display) + L": " + info.Name;
}

bool MonitorSdl::IsAttached() {
    DisplayInfo info;
    // Attached here means the display system can still describe the handle.
    return m_system.GetDisplayInfo(m_display, info);
}

VideoMode MonitorSdl::GetCurrentMode() {
    DisplaySettings settings;
    // An empty mode is returned when the settings cannot be read.
    if (!m_system.GetCurrentSettings(m_display, settings)) return VideoMode{};
    return VideoMode{settings.Width, settings.Height, settings.BitsPerPixel};
}

void MonitorSdl::GetModes(std::vector<VideoMode>& modes) {
    modes.clear();
    DisplaySettings settings;
    // Enumerates from index 0 until EnumSettings reports no more. The refresh rate is not kept, so
    // modes that differ only in frequency become duplicates and are merged by SortUniqueModes.
    for (int index = 0; m_system.EnumSettings(m_display, index, settings); ++index)
        modes.push_back(VideoMode{settings.Width, settings.Height, settings.BitsPerPixel});
    SortUniqueModes(modes);
}

RectI MonitorSdl::GetMonitorRect() {
    DisplayInfo info;
    if (!m_system.GetDisplayInfo(m_display, info)) return RectI(0, 0, 640, 480);
    return info.Bounds;
}

RectI MonitorSdl::GetClientArea() {
    DisplayInfo info;
    // Example: a work area of 0, 0, 1920, 1040 gives 12, 32, 1908, 1028.
    const RectI work = m_system.GetDisplayInfo(m_display, info) ? info.WorkArea : RectI(0, 0, 640, 480);
    // Window positions are those of the client area here, so the frame
    // thickness is the minimum the window needs around it.
    return RectI(work.left + MinimumFrameSide, work.top + MinimumFrameTop, work.right - MinimumFrameSide,
                 work.bottom - MinimumFrameSide);
}

void MonitorSdl::ChangeDisplayMode(const VideoMode& mode) {
    const std::wstring device = GetId();
    // Only the first change of this object saves. Later changes keep the desktop settings from
    // before the first one, not the mode left by the previous change. If they cannot be read,
    // zeroed settings are kept, so the stepping loop below is skipped.
    if (m_settingsNotSaved) {
        if (!m_system.GetCurrentSettings(m_display, m_savedSettings)) m_savedSettings = DisplaySettings{};
        Log(LogInfo) << L"Original display mode retrieved." << L" Display device: " << device << L". Mode: "
                     << m_savedSettings.Width << L"x" << m_savedSettings.Height << L"x" << m_savedSettings.BitsPerPixel
                     << L". Frequency: " << m_savedSettings.Frequency << L".";
        m_settingsNotSaved = false;
    }

    DisplaySettings settings;
    settings.Width = mode.Width;
    settings.Height = mode.Height;
    settings.BitsPerPixel = mode.ColorBits;
    // The new mode starts from the saved desktop refresh rate.
    settings.Frequency = m_savedSettings.Frequency;
    settings.UseFrequency = true;

    while (settings.Frequency > HighestSteppedFrequency) {
        if (m_system.TestSettings(m_display, settings) == 0) break;
        Log(LogInfo) << settings.Frequency << L"Hz display frequency is not supported. Frequency will be decreased by "
                     << FrequencyStep << L"Hz.";
        settings.Frequency -= FrequencyStep;
    }
    // Covers both a stepped rate that ended at 75 and was refused, and a starting rate of 75 or
    // less. Dropping the rate lets the system pick its own.
    if (m_system.TestSettings(m_display, settings) != 0) {
        Log(LogInfo) << settings.Frequency << L"Hz display frequency is not supported. System default will be used.";
        settings.UseFrequency = false;
        settings.Frequency = 0;
    }

    const int result = m_system.ApplySettings(m_display, settings);
    // The saved settings stay held even when this throws, so RestoreOriginalMode can still put the
    // desktop back.
    if (result != 0) {
        std::wostringstream message;
        message << L"Failed to change display settings." << L" Display device: " << device << L". Mode: "
                << ToWString(mode) << L". Frequency: " << settings.Frequency << L". Error: " << result;
        ThrowException(message);
    }
    Log(LogInfo) << L"New display mode applied." << L" Display device: " << device << L". Mode: " << ToWString(mode)
                 << L". Frequency: " << settings.Frequency << L".";
    // Recorded only after success. Because the saved settings are always the first ones, repeated
    // changes rewrite the same record with the same values.
    MonitorsSuperSentry::Instance().Record(m_system, m_display, m_savedSettings);
}

void MonitorSdl::RestoreOriginalMode() {
    // Nothing to restore when this object never changed the mode.
    if (m_settingsNotSaved) return;
    try {
        const std::wstring device = GetId();
        const int result = m_system.RestoreSettings(m_display);
        if (result == 0) {
            Log(LogInfo) << L"Original display mode restored. Display device: " << device;
            // The sentry's record is dropped only on success, so a failed restore is tried again
            // at shut-down. The saved settings are kept either way, so a later ChangeDisplayMode
            // still saves nothing new.
            if (MonitorsSuperSentry* sentry = MonitorsSuperSentry::TryGet()) sentry->Forget(m_system, m_display);
        } else {
            Log(LogInfo) << L"Failed to restore original display video mode." << L" Display device: " << device
                         << L". Error: " << result << L".";
        }
    } catch (...) {
        // Restoring runs from destructors; the sentry tries again at shut-down.
    }
}

} // namespace vux::impl
