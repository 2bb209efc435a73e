// Tidewell::PlannedButtonAnimation kinds: the steps of a planned-task button's motions.
#include "game/screens/hud/planned/PlannedButtonAnimation.h"

#include <algorithm>

#include "game/screens/hud/planned/PlannedButton.h"

namespace Tidewell {

// Moves linearly from m_from to m_to, and the clamp keeps elapsed within [0, duration]. Example: 0
// to 2 over 0.5 with dt 0.2 gives 0.8, then 1.6, then elapsed clamps to 0.5, the position is
// exactly 2 and the step reports finished.
bool ButtonMoveAnimation::Update(float dt, PlannedButton& button) {
    if (m_duration <= 0.0f) return true;
    m_elapsed = std::clamp(m_elapsed + dt, 0.0f, m_duration);
    button.SetSlotPosition(m_from + (m_to - m_from) * m_elapsed / m_duration);
    return m_elapsed >= m_duration;
}

// Progress is read back from the button, so a slide goes on from wherever the button stands. With
// speed 1 and duration 0.25, a dt of 0.05 adds 0.2. A speed of 0 counts as sliding in, so it ends
// only at 1.
bool ButtonSlideAnimation::Update(float dt, PlannedButton& button) {
    const float step = m_duration > 0.0f ? dt * m_speed / m_duration : m_speed;
    const float progress = std::clamp(button.GetSlideProgress() + step, 0.0f, 1.0f);
    button.SetSlideProgress(progress);
    return m_speed >= 0.0f ? progress >= 1.0f : progress <= 0.0f;
}

// Alpha runs as a sawtooth: with frequency 3 and dt 0.1 it goes roughly 1, 0.7, 0.4, 0.1, then
// wraps to 1. The step can finish only on a frame where alpha is exactly 1.
bool ButtonBlinkAnimation::Update(float dt, PlannedButton& button) {
    float alpha = button.GetAlpha() - m_frequency * dt;
    if (alpha <= 0.0f) alpha = 1.0f;
    button.SetAlpha(alpha);
    m_remaining -= dt;
    return m_remaining <= 0.0f && alpha == 1.0f;
}

// The start values are taken on the first step, with an m_startAlpha of -1 marking them unset.
// Halfway through, alpha moving from 1 toward 0.5 is 0.75.
bool ButtonBackAnimation::Update(float dt, PlannedButton& button) {
    if (m_startAlpha < 0.0f) {
        m_startAlpha = button.GetAlpha();
        m_startShift = button.GetShift();
    }
    // Without a duration the step is complete at once (elapsed / duration would be 0 / 0).
    float t = 1.0f;
    if (m_duration > 0.0f) {
        m_elapsed = std::clamp(m_elapsed + dt, 0.0f, m_duration);
        t = m_elapsed / m_duration;
    }
    button.SetAlpha(m_targetAlpha * t + m_startAlpha * (1.0f - t));
    button.SetShift(vux::Vec2F{m_startShift.x * (1.0f - t) + m_targetShift.x * t,
                               m_startShift.y * (1.0f - t) + m_targetShift.y * t});
    return t >= 1.0f;
}

} // namespace Tidewell
