// Loading, applying and saving a player's display and sound choices.
#include "display/context/PlayerDisplaySettings.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>
#include <vector>

#include "core/Log.h"
#include "core/PlayerManager.h"
#include "core/XmlValue.h"
#include "display/context/GameContext.h"
#include "display/sound/Sound.h"

namespace vux {

namespace {

// Element names under SoundVolume, indexed by channel; an index must stay below SoundChannelCount.
const wchar_t* const VolumeNames[SoundChannelCount] = {L"Effects", L"Background", L"Music"};

// For example, channel 1 gives "SoundVolume/Background".
std::wstring VolumePath(unsigned channel) { return std::wstring(L"SoundVolume/") + VolumeNames[channel]; }

void SkipBlanks(const std::wstring& text, std::size_t& at) {
    while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at]))) ++at;
}

// A decimal int after optional blanks and sign; false on no digits or overflow.
bool ReadInt(const std::wstring& text, std::size_t& at, int& value) {
    SkipBlanks(text, at);
    bool negative = false;
    // A lone sign fails below, because first is taken after the sign.
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
    const std::size_t first = at;
    long long number = 0;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
        number = number * 10 + (text[at++] - L'0');
        // Checked after each digit, so a long digit string stops before the long long overflows.
        // This also refuses -2147483648, whose magnitude exceeds the int maximum.
        if (number > std::numeric_limits<int>::max()) return false;
    }
    if (at == first) return false;
    value = static_cast<int>(negative ? -number : number);
    return true;
}

// Any one non-blank character counts as a separator, so "800x600x32" and "800, 600, 32" both
// parse. Text after the third number is ignored.
bool ReadSeparator(const std::wstring& text, std::size_t& at) {
    SkipBlanks(text, at);
    if (at >= text.size()) return false;
    ++at;
    return true;
}

} // namespace

std::unique_ptr<PlayerDataFile> GetActivePlayerFrameworkData() {
    return GetPlayerFrameworkData(PlayerManager::Instance().GetActivePlayerData());
}

std::unique_ptr<PlayerDataFile> GetPlayerFrameworkData(const Player& player) {
    return std::make_unique<PlayerDataFile>(player, L"framework");
}

// An empty or unknown id, or a monitor that is no longer attached, falls back to the primary
// monitor.
RefCounterPtr<Monitor> LoadMonitorSetting(const XmlNode& data, Desktop& desktop) {
    const std::wstring id = data.GetChildText(L"MonitorId", std::wstring());
    if (!id.empty()) {
        std::vector<RefCounterPtr<Monitor>> monitors;
        desktop.GetMonitors(monitors);
        for (const RefCounterPtr<Monitor>& monitor : monitors) {
            if (monitor && monitor->GetId() == id) return monitor;
        }
    }
    return desktop.GetPrimaryMonitor();
}

bool LoadFullscreenSetting(const XmlNode& data, bool defaultValue) {
    return ReadXmlValue<bool>(data, L"Fullscreen", defaultValue);
}

bool ParseStoredVideoMode(const std::wstring& text, VideoMode& mode) {
    std::size_t at = 0;
    VideoMode parsed;
    if (!ReadInt(text, at, parsed.Width) || !ReadSeparator(text, at) || !ReadInt(text, at, parsed.Height) ||
        !ReadSeparator(text, at) || !ReadInt(text, at, parsed.ColorBits))
        return false;
    // Zero in any field is treated as no stored mode.
    if (parsed.Width == 0 || parsed.Height == 0 || parsed.ColorBits == 0) return false;
    mode = parsed;
    return true;
}

bool LoadVideoModeSetting(const XmlNode& data, VideoMode& mode) {
    return ParseStoredVideoMode(data.GetChildText(L"VideoMode", std::wstring()), mode);
}

float LoadSoundVolumeSetting(const XmlNode& data, unsigned channel) {
    // An out-of-range channel gets full volume instead of indexing past VolumeNames.
    if (channel >= SoundChannelCount) return 1.0f;
    const float stored = ReadXmlValue<float>(data, VolumePath(channel), 1.0f);
    // A damaged file must not play at many times full scale (or inverted);
    // the value saved back at the end is then the one in use.
    const float volume = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : stored;
    if (volume != stored)
        Log(LogWarning) << L"Player settings: " << VolumePath(channel) << L" " << stored << L" lies outside 0 to 1, "
                        << volume << L" is used.";
    return volume;
}

// True when VideoMode is present and non-empty but does not parse, or when a present volume does
// not parse or lies outside 0 to 1. Absent entries are fine.
bool HoldsRefusedDisplaySetting(const XmlNode& data) {
    // Any full-screen text reads (as off unless it says on); a monitor gone is no fault of the file.
    bool missing = false;
    const std::wstring mode = data.GetChildText(L"VideoMode", std::wstring(), &missing);
    VideoMode parsed;
    if (!missing && !mode.empty() && !ParseStoredVideoMode(mode, parsed)) return true;
    for (unsigned channel = 0; channel < SoundChannelCount; ++channel) {
        const std::wstring text = data.GetChildText(VolumePath(channel), std::wstring(), &missing);
        float volume = 0.0f;
        if (missing) continue;
        // The negated range test also catches NaN, which fails both comparisons.
        if (!ParseValueText(text, volume) || !(volume >= 0.0f && volume <= 1.0f)) return true;
    }
    return false;
}

// The full-screen state comes from asked, else the stored choice, else the window's current state.
// With a stored mode, mode and state are requested together; otherwise only ApplyMode runs.
void ApplyPlayerDisplaySettings(GameContext& context, const XmlNode& data, std::optional<bool> asked) {
    WindowModeController& controller = *context.GetWindowModeController();
    const bool fullScreen = asked.value_or(LoadFullscreenSetting(data, controller.GetWindow()->IsFullScreen()));
    // A mode or state that cannot be had leaves the window as it was.
    VideoMode mode;
    if (LoadVideoModeSetting(data, mode))
        (void)controller.SetPreferredMode(mode, fullScreen);
    else
        (void)controller.ApplyMode(fullScreen);
    Sound& sound = context.GetSound();
    for (unsigned channel = 0; channel < SoundChannelCount; ++channel)
        sound.SetVolume(channel, LoadSoundVolumeSetting(data, channel));
}

// Writes the window's monitor (kept as stored when none is found), full-screen state, preferred
// mode and each channel's volume, then saves the file.
void SavePlayerDisplaySettings(PlayerDataFile& data, GameContext& context) {
    XmlNode& root = *data.GetRoot();
    WindowModeController& controller = *context.GetWindowModeController();
    Window& window = *controller.GetWindow();
    if (RefCounterPtr<Monitor> monitor = context.GetDesktop().GetMonitorOfWindow(window))
        WriteXmlValue(root, L"MonitorId", monitor->GetId());
    WriteXmlValue(root, L"Fullscreen", window.IsFullScreen());
    // The chosen mode, not the size the window was shrunk to.
    WriteXmlValue(root, L"VideoMode", ToWString(controller.GetPreferredMode()));
    Sound& sound = context.GetSound();
    for (unsigned channel = 0; channel < SoundChannelCount; ++channel)
        WriteXmlValue(root, VolumePath(channel), sound.GetVolume(channel));
    data.Save();
}

} // namespace vux
