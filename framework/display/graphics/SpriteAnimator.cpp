// The frame, rotation and transparency animators.

#include "display/graphics/SpriteAnimator.h"

#include <cmath>

#include "display/graphics/Sprite.h"

namespace vux::impl {

// Each animator captures one start value of a sprite and drives that value from elapsed time. The
// frame animator advances relative to its captured start frame and, once a run reaches the frame
// count, either waits LoopDelay before running on or, without Loop, parks and reports finished.
// Rotation wraps through fmod by 360, and transparency leaves range limits to the sprite's alpha
// clamp.
void SpriteFrameAnimator::Capture(Sprite& sprite) { m_startFrame = sprite.GetFramePosition(); }

void SpriteFrameAnimator::Restore(Sprite& sprite) {
    sprite.SetFramePosition(m_startFrame);
    m_waiting = false;
}

bool SpriteFrameAnimator::IsFinished() { return FrameRate == 0.0f || (m_waiting && !Loop); }

void SpriteFrameAnimator::Update(Sprite& sprite, float elapsed) {
    // A one-shot animator stays parked for good; a looping one counts down the delay and, once it
    // is used up, advances by this update's whole elapsed time.
    if (m_waiting) {
        if (!Loop) return;
        m_remainingDelay -= elapsed;
        if (m_remainingDelay > 0.0f) return;
        m_waiting = false;
    }
    bool passedEnd = false;
    AdvanceSpriteFrame(sprite, FrameRate, elapsed, m_startFrame, passedEnd);
    if (!passedEnd) return;
    m_remainingDelay = LoopDelay;
    m_waiting = true;
    // Parks a one-shot run on the frame before its start: the last frame of
    // a run from 0.
    if (!Loop) sprite.SetFramePosition(m_startFrame - 0.00001f);
}

void SpriteRotationAnimator::Capture(Sprite& sprite) {
    // fmod keeps the sign, so -450 captures as -90; writing it back makes Restore and later
    // updates start from the same value.
    m_captured = std::fmod(sprite.GetRenderState().Rotation, 360.0f);
    sprite.SetRotation(m_captured);
}

void SpriteRotationAnimator::Restore(Sprite& sprite) { sprite.SetRotation(m_captured); }

void SpriteRotationAnimator::Update(Sprite& sprite, float elapsed) {
    // Example: rotation 350 at 30 degrees per second for 0.5 s gives 365, wrapped to 5.
    sprite.SetRotation(std::fmod(sprite.GetRenderState().Rotation + RotateSpeed * elapsed, 360.0f));
}

void SpriteTransparencyAnimator::Capture(Sprite& sprite) { m_captured = sprite.GetAlpha(); }

void SpriteTransparencyAnimator::Restore(Sprite& sprite) { sprite.SetAlpha(m_captured); }

void SpriteTransparencyAnimator::Update(Sprite& sprite, float elapsed) {
    sprite.SetAlpha(sprite.GetAlpha() + AlphaSpeed * elapsed);
}

} // namespace vux::impl
