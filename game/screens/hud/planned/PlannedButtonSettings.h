#pragma once
// Tidewell::PlannedButtonSettings: the planned-task strip's spacing, animation times and queue-full effects.

#include "display/image/Vec2.h"

namespace vux {
class SettingsNode;
} // namespace vux

namespace Tidewell {

struct PlannedButtonSettings {
    int ButtonTopOffset = 13;
    // Queue position k stands at k × ButtonDistance.
    int ButtonDistance = 40;
    float ButtonMoveTime = 0.5f;
    float ButtonSlideTime = 0.25f;
    // The step back before a move and the step forward after it.
    float ButtonGoToBackTime = 0.5f;
    float ButtonGoToBackAlpha = 0.5f;
    vux::Vec2F ButtonGoToBackShift;
    // Blinks per second when the queue is full; 0 turns the blinking off.
    float FailBlinkFrequency = 3.0f;
    float PulseFrequency = 3.0f;

    // From the strip's "Properties"; missing keys keep the defaults.
    static PlannedButtonSettings Read(const vux::SettingsNode& properties);
};

} // namespace Tidewell
