#pragma once
// Tidewell::NeonSign: a neon tube of the main menu that stays dark, heats up, then flickers, cycle after cycle.

#include <string>

namespace vux {
class SettingsNode;
class Sprite;
} // namespace vux

namespace Tidewell {

// The defaults of one sign's keys. A fallback pair takes the other bound's value when one of its keys is missing
// (or does not parse), instead of its own default.
struct NeonSignDefaults {
    float HeatTime = 2.0f;
    float OffTimeMin = 0.0f;
    float OffTimeMax = 0.0f;
    float OnTimeMin = 5.0f;
    float OnTimeMax = 5.0f;
    float OnLevel = 0.95f;
    float OnLevelMin = 0.7f;
    bool FallbackPairs = false;
};

struct NeonSign {
    // Reads "<prefix>HeatTime", "<prefix>OffTimeMin" … "<prefix>OnLevelMin" (the prefix includes "Parameters/");
    // a pair given with its minimum above its maximum is swapped.
    static NeonSign Load(const vux::SettingsNode& node, const std::wstring& prefix, const NeonSignDefaults& defaults);

    // One frame of dt seconds, with the sign's glow drawn by `sprite` (its alpha is the glow).
    void Update(vux::Sprite& sprite, float dt);

    float OnTimeMin = 0.0f;
    float OnTimeMax = 0.0f;
    float OffTimeMin = 0.0f;
    float OffTimeMax = 0.0f;
    float HeatTime = 0.0f;
    float OnLevelMin = 0.0f;
    float OnLevel = 0.0f;
    float OnDuration = 0.0f;
    float OffDuration = 0.0f;
    float Timer = 0.0f;
    bool Lit = false;
};

} // namespace Tidewell
