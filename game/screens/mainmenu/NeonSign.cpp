// Tidewell::NeonSign: a neon tube of the main menu that stays dark, heats up, then flickers, cycle after cycle.
#include "game/screens/mainmenu/NeonSign.h"

#include <utility>

#include "core/Random.h"
#include "core/SettingValue.h"
#include "display/graphics/Sprite.h"

namespace Tidewell {

namespace {

void ReadPair(const vux::SettingsNode& node, const std::wstring& minKey, const std::wstring& maxKey, float minDefault,
              float maxDefault, bool fallback, float& min, float& max) {
    bool minMissing = false;
    bool maxMissing = false;
    min = vux::ReadSettingValue<float>(node, minKey, minDefault, &minMissing);
    max = vux::ReadSettingValue<float>(node, maxKey, maxDefault, &maxMissing);
    if (fallback) {
        // The minimum is read first: a lone maximum sets both, a lone minimum (or none) sets the maximum.
        if (minMissing && !maxMissing) min = max;
        if (maxMissing) max = min;
    }
    if (min > max) std::swap(min, max);
}

// Anywhere from `min` to `max` with the framework's generator; `min` itself when the range is empty.
float Between(float min, float max) {
    if (min >= max) return min;
    return min + (max - min) * static_cast<float>(vux::Rand()) / static_cast<float>(vux::RandMax);
}

} // namespace

NeonSign NeonSign::Load(const vux::SettingsNode& node, const std::wstring& prefix, const NeonSignDefaults& defaults) {
    NeonSign sign;
    sign.HeatTime = vux::ReadSettingValue<float>(node, prefix + L"HeatTime", defaults.HeatTime);
    ReadPair(node, prefix + L"OffTimeMin", prefix + L"OffTimeMax", defaults.OffTimeMin, defaults.OffTimeMax,
             defaults.FallbackPairs, sign.OffTimeMin, sign.OffTimeMax);
    ReadPair(node, prefix + L"OnTimeMin", prefix + L"OnTimeMax", defaults.OnTimeMin, defaults.OnTimeMax,
             defaults.FallbackPairs, sign.OnTimeMin, sign.OnTimeMax);
    sign.OnLevel = vux::ReadSettingValue<float>(node, prefix + L"OnLevel", defaults.OnLevel);
    sign.OnLevelMin = vux::ReadSettingValue<float>(node, prefix + L"OnLevelMin", defaults.OnLevelMin);
    return sign;
}

void NeonSign::Update(vux::Sprite& sprite, float dt) {
    if (Timer > OffDuration + OnDuration) {
        // A new cycle; the timer starts moving in the next frame.
        Timer = 0.0f;
        OffDuration = Between(OffTimeMin, OffTimeMax);
        OnDuration = Between(OnTimeMin, OnTimeMax);
        if (OffDuration != 0.0f) {
            Lit = false;
            sprite.SetAlpha(0.0f);
        }
        return;
    }
    if (Timer > OffDuration) {
        if (Lit) {
            const float noise = static_cast<float>(vux::Rand()) / static_cast<float>(vux::RandMax + 1);
            const float alpha = sprite.GetAlpha() + 2.0f * (noise - 0.5f) * (1.0f - OnLevel);
            sprite.SetAlpha(alpha);
            if (alpha < OnLevelMin) Lit = false;
        } else {
            // Heating up: a heat time of zero or less lights the tube at once.
            const float step = HeatTime > 0.0f ? dt / HeatTime : 1.0f;
            sprite.SetAlpha(sprite.GetAlpha() + step);
            Lit = sprite.GetAlpha() >= OnLevel;
        }
    }
    Timer += dt;
}

} // namespace Tidewell
