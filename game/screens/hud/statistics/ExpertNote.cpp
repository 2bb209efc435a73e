// Tidewell::ExpertNote: the expert's date note on the statistics panel.
#include "game/screens/hud/statistics/ExpertNote.h"

#include <cmath>

#include "display/graphics/Sprite.h"
#include "screens/tobjects/TImage.h"

namespace Tidewell {

// Only pointers to the two pictures are kept, so both must live as long as the note.
ExpertNote::ExpertNote(vux::TImage& note, vux::TImage& animated, const ExpertNoteSettings& settings)
    : m_note(&note), m_animated(&animated), m_settings(settings) {}

MonthDay ExpertNote::FlutterStart(MonthDay expert) const {
    // Months are subtracted without wrapping: an expert date of month 3, day 10 with FlutterTime 1
    // starts fluttering after month 2, day 10; month 1 gives month 0, which still compares
    // earlier.
    return MonthDay{expert.month - m_settings.FlutterTime, expert.day};
}

void ExpertNote::StartFluttering() {
    m_fluttering = true;
    m_vanishing = false;
    m_note->SetEnabled(true);
    m_animated->SetEnabled(false);
    // The plain note is shown first, for a full period.
    m_countdown = m_settings.FlutterPeriod;
}

void ExpertNote::Reset(MonthDay expert, MonthDay today) {
    // Undoes any turning and fading a vanishing note left behind.
    m_angle = 0.0f;
    for (vux::TImage* picture : {m_note, m_animated}) {
        picture->GetSprite()->SetRotation(0.0f);
        picture->GetSprite()->SetAlpha(1.0f);
    }
    // Comparisons are strict: with the expert on {5,10} and flutter start {4,10}, today {5,11}
    // hides both pictures, {4,11} up to {5,10} flutters, and {4,10} or earlier shows the still
    // note.
    if (expert < today) {
        m_note->SetEnabled(false);
        m_animated->SetEnabled(false);
        m_fluttering = false;
        m_vanishing = false;
    } else if (FlutterStart(expert) < today) {
        StartFluttering();
    } else {
        m_note->SetEnabled(true);
        m_animated->SetEnabled(false);
        m_fluttering = false;
        m_vanishing = false;
    }
}

void ExpertNote::PlaceDate(MonthDay expert, MonthDay today) {
    const MonthDay start = FlutterStart(expert);
    if (expert < today) {
        // Fluttering stops but whichever picture is shown stays, and Update turns and fades it.
        m_vanishing = true;
        m_fluttering = false;
    } else if (start < today) {
        // Already fluttering keeps its running countdown instead of restarting.
        if (!m_fluttering) StartFluttering();
    } else if (today < start) {
        Reset(expert, today);
    }
}

// Hidden pictures do not turn or fade; the vanishing steps below work only on the shown one.
void ExpertNote::Update(float dt) {
    if (m_fluttering) {
        m_countdown -= dt;
        // On expiry the pictures swap and the countdown starts a full period again, dropping any
        // overshoot.
        if (m_countdown <= 0.0f) {
            const bool noteShown = m_note->GetOwnEnabled();
            m_note->SetEnabled(!noteShown);
            m_animated->SetEnabled(noteShown);
            m_countdown = m_settings.FlutterPeriod;
        }
    }
    if (!m_vanishing) return;
    // When neither picture is shown there is nothing to fade, and vanishing ends.
    vux::TImage* shown = m_note->GetOwnEnabled() ? m_note : m_animated;
    if (!shown->GetOwnEnabled()) {
        m_vanishing = false;
        return;
    }
    // The angle decreases, and fmod keeps it within one turn either way.
    m_angle = std::fmod(m_angle - m_settings.RotationSpeed * dt, 360.0f);
    vux::Sprite& sprite = *shown->GetSprite();
    sprite.SetRotation(m_angle);
    // Without a fade time the note is gone at once.
    const float alpha = m_settings.DisappearTime > 0.0f ? sprite.GetAlpha() - dt / m_settings.DisappearTime : 0.0f;
    sprite.SetAlpha(alpha > 0.0f ? alpha : 0.0f);
    if (alpha <= 0.0f) {
        shown->SetEnabled(false);
        m_vanishing = false;
    }
}

} // namespace Tidewell
