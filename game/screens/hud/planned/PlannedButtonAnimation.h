#pragma once
// Tidewell::PlannedButtonAnimation and its kinds: the small motions of a planned-task button (move between queue
// positions, slide in or out, blink, step back and forward).

#include "core/RefCounter.h"
#include "display/image/Vec2.h"

namespace Tidewell {

class PlannedButton;

class PlannedButtonAnimation : public virtual vux::RefCounter {
public:
    // One step; true when finished.
    virtual bool Update(float dt, PlannedButton& button) = 0;
};

// From one queue position to another; a duration of 0 or less finishes at once without a change.
class ButtonMoveAnimation : public PlannedButtonAnimation {
public:
    ButtonMoveAnimation(float from, float to, float duration) : m_from(from), m_to(to), m_duration(duration) {}
    bool Update(float dt, PlannedButton& button) override;

private:
    float m_from;
    float m_to;
    float m_duration;
    float m_elapsed = 0.0f;
};

// The reveal from the top edge: speed +1 slides in, -1 out.
class ButtonSlideAnimation : public PlannedButtonAnimation {
public:
    ButtonSlideAnimation(float speed, float duration) : m_speed(speed), m_duration(duration) {}
    bool Update(float dt, PlannedButton& button) override;

private:
    float m_speed;
    float m_duration;
};

// Alpha falls from 1 to 0 `frequency` times a second; it ends on the first wrap to 1 once the duration has passed.
class ButtonBlinkAnimation : public PlannedButtonAnimation {
public:
    ButtonBlinkAnimation(float duration, float frequency) : m_frequency(frequency), m_remaining(duration) {}
    bool Update(float dt, PlannedButton& button) override;

private:
    float m_frequency;
    float m_remaining;
};

// From the button's alpha and shift at its first step to the targets; a duration of 0 or less reaches them at once.
class ButtonBackAnimation : public PlannedButtonAnimation {
public:
    ButtonBackAnimation(float targetAlpha, float duration, vux::Vec2F targetShift)
        : m_targetAlpha(targetAlpha), m_duration(duration), m_targetShift(targetShift) {}
    bool Update(float dt, PlannedButton& button) override;

private:
    float m_targetAlpha;
    float m_duration;
    vux::Vec2F m_targetShift;
    float m_startAlpha = -1.0f;
    vux::Vec2F m_startShift;
    float m_elapsed = 0.0f;
};

} // namespace Tidewell
