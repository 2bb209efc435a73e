#pragma once
// Tidewell::ExpertNote: the date note of the expert's visit on the statistics panel: shown, fluttering between its two
// pictures in the months before the date, turning and fading away once the date has passed.

#include "core/RefCounter.h"

namespace vux {
class TImage;
} // namespace vux

namespace Tidewell {

struct MonthDay {
    int month = 0;
    int day = 0;

    friend constexpr bool operator<(const MonthDay& a, const MonthDay& b) {
        return a.month != b.month ? a.month < b.month : a.day < b.day;
    }
    friend constexpr bool operator==(const MonthDay&, const MonthDay&) = default;
};

struct ExpertNoteSettings {
    // Months before the expert date in which the note flutters.
    int FlutterTime = 1;
    // Seconds between the two pictures while fluttering.
    float FlutterPeriod = 0.5f;
    // Seconds to fade out.
    float DisappearTime = 2.0f;
    // Degrees a second of the vanishing note, applied negated.
    float RotationSpeed = 10.0f;
};

class ExpertNote {
public:
    ExpertNote(vux::TImage& note, vux::TImage& animated, const ExpertNoteSettings& settings);

    // Both pictures upright and opaque, then the look that belongs to `today`.
    void Reset(MonthDay expert, MonthDay today);
    // A new day: start fluttering or vanishing, or reset when the date went back before the flutter start; on the
    // flutter start day itself nothing changes.
    void PlaceDate(MonthDay expert, MonthDay today);
    void Update(float dt);

    bool IsFluttering() const { return m_fluttering; }
    bool IsVanishing() const { return m_vanishing; }

private:
    MonthDay FlutterStart(MonthDay expert) const;
    void StartFluttering();

    vux::TImage* m_note;
    vux::TImage* m_animated;
    ExpertNoteSettings m_settings;
    bool m_fluttering = false;
    bool m_vanishing = false;
    float m_countdown = 0.0f;
    float m_angle = 0.0f;
};

} // namespace Tidewell
