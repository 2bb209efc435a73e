#pragma once
// Tidewell::TodoListSettings: the to-do list's timings, size and line templates, shared by the panel and its lines.

#include "core/RefCounter.h"

namespace vux {
class BitmapFont;
class SettingsNode;
class TImage;
class TObjectList;
class TText;
} // namespace vux

namespace Tidewell {

struct TodoListSettings {
    // Seconds a finished line stays fully visible before it fades out.
    float DoneHideDelay = 10.0f;
    // Fade change per second.
    float FadeSpeed = 1.0f;
    int DisplayListSize = 4;
    // A line shows only while the bottom of its text lies at or above this y; 0 or less means no limit.
    float BottomLimit = 0.0f;
    // Cycles per second of the common blink phase.
    float FlashFrequency = 1.0f;
    // Templates, disabled: only cloned. The entry sample's position is the list's top, its text alpha the blink
    // phase.
    vux::RefCounterPtr<vux::TText> EntrySample;
    vux::RefCounterPtr<vux::TImage> UndoneSample;
    vux::RefCounterPtr<vux::TImage> DoneSample;
    vux::RefCounterPtr<vux::BitmapFont> NormalFont;
    vux::RefCounterPtr<vux::BitmapFont> RecallFont;

    // From the panel's "Properties" and its objects; a missing sample raises the not-found error.
    static TodoListSettings Read(const vux::SettingsNode& properties, const vux::TObjectList& objects);

    float GetBlinkPhase() const;
    // The phase lives in the entry sample, which the settings only point to.
    void SetBlinkPhase(float phase) const;
};

} // namespace Tidewell
