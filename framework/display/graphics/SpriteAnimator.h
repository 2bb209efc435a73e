#pragma once
// vux::SpriteAnimator and its three kinds: frames, rotation and transparency.

namespace vux {

class Sprite;

class SpriteAnimator {
public:
    virtual ~SpriteAnimator() = default;
    // Remembers the sprite's value of the animated property as the start state.
    virtual void Capture(Sprite& sprite) = 0;
    virtual void Restore(Sprite& sprite) = 0;
    virtual bool IsFinished() = 0;
    virtual void Update(Sprite& sprite, float elapsed) = 0;
};

namespace impl {

class SpriteFrameAnimator : public SpriteAnimator {
public:
    void Capture(Sprite& sprite) override;
    void Restore(Sprite& sprite) override;
    // A rate of 0, or a one-shot run that reached its end.
    bool IsFinished() override;
    void Update(Sprite& sprite, float elapsed) override;

    float FrameRate = 0.0f;
    bool Loop = true;
    float LoopDelay = 0.0f;

    float GetStartFrame() const { return m_startFrame; }
    bool IsWaiting() const { return m_waiting; }

private:
    float m_startFrame = 0.0f;
    bool m_waiting = false;
    float m_remainingDelay = 0.0f;
};

class SpriteRotationAnimator : public SpriteAnimator {
public:
    void Capture(Sprite& sprite) override;
    void Restore(Sprite& sprite) override;
    bool IsFinished() override { return true; }
    void Update(Sprite& sprite, float elapsed) override;

    // Degrees per second.
    float RotateSpeed = 0.0f;

private:
    float m_captured = 0.0f;
};

class SpriteTransparencyAnimator : public SpriteAnimator {
public:
    void Capture(Sprite& sprite) override;
    void Restore(Sprite& sprite) override;
    bool IsFinished() override { return true; }
    void Update(Sprite& sprite, float elapsed) override;

    // Alpha per second; the sprite's clamp stops a fade at 0 or 1.
    float AlphaSpeed = 0.0f;

private:
    float m_captured = 0.0f;
};

} // namespace impl
} // namespace vux
