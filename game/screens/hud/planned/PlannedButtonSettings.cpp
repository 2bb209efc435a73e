// Tidewell::PlannedButtonSettings: reading the planned-task strip's settings.
#include "game/screens/hud/planned/PlannedButtonSettings.h"

#include <string>

#include "core/SettingValue.h"
#include "screens/tobjects/PositionExpression.h"

namespace Tidewell {

// Each default matches the struct's initializer, so a missing key gives the same value as a
// default-constructed settings object.
PlannedButtonSettings PlannedButtonSettings::Read(const vux::SettingsNode& properties) {
    PlannedButtonSettings settings;
    settings.ButtonTopOffset = vux::ReadSettingValue<int>(properties, L"ButtonTopOffset", 13);
    settings.ButtonDistance = vux::ReadSettingValue<int>(properties, L"ButtonDistance", 40);
    settings.ButtonMoveTime = vux::ReadSettingValue<float>(properties, L"ButtonMoveTime", 0.5f);
    settings.ButtonSlideTime = vux::ReadSettingValue<float>(properties, L"ButtonSlideTime", 0.25f);
    settings.ButtonGoToBackTime = vux::ReadSettingValue<float>(properties, L"ButtonGoToBackTime", 0.5f);
    settings.ButtonGoToBackAlpha = vux::ReadSettingValue<float>(properties, L"ButtonGoToBackAlpha", 0.5f);
    const std::wstring shift = vux::ReadSettingValue<std::wstring>(properties, L"ButtonGoToBackShift", std::wstring());
    // An empty or absent shift leaves the default-constructed vector as it is.
    if (!shift.empty()) vux::ParsePositionPair(shift, settings.ButtonGoToBackShift);
    settings.FailBlinkFrequency = vux::ReadSettingValue<float>(properties, L"FailBlinkFrequency", 3.0f);
    // The negated test below also replaces NaN, since every comparison with NaN is false. Both 0
    // and -2 fall back to 3.
    settings.PulseFrequency = vux::ReadSettingValue<float>(properties, L"PulseFrequency", 3.0f);
    // The pulses are staggered by 1 / PulseFrequency: a frequency that is not positive would stagger by nothing sane.
    if (!(settings.PulseFrequency > 0.0f)) settings.PulseFrequency = 3.0f;
    return settings;
}

} // namespace Tidewell
