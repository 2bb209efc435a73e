#pragma once
// vux::SpriteAnimation: a sprite run by its frame, rotation and transparency animators.

#include <memory>
#include <vector>

#include "core/RefCounter.h"
#include "display/graphics/Graphic.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/SpriteAnimator.h"
#include "display/render/RendererClock.h"

namespace vux {

// Places in the animator table; 1 and 2 stay empty.
enum SpriteAnimatorKind : int {
    FrameAnimatorKind = 0,
    RotationAnimatorKind = 3,
    TransparencyAnimatorKind = 4,
};

class SpriteAnimation : public Graphic {
public:
    SpriteAnimation(const RefCounterPtr<RendererClock>& clock, const RefCounterPtr<Sprite>& sprite);
    ~SpriteAnimation() override;

    // The sprite's stamp and placement: the animation stands for its sprite.
    DrawStamp& GetDrawStamp() override { return m_sprite->GetDrawStamp(); }
    const GraphicPlacement& GetPlacement() const override { return m_sprite->GetPlacement(); }
    GraphicPlacement& GetPlacement() override { return m_sprite->GetPlacement(); }
    void GetRect(RectF& rect, bool resolved) override { m_sprite->GetRect(rect, resolved); }

    // Created on first request; the creator sets the speeds and then calls Capture.
    impl::SpriteFrameAnimator& GetFrameAnimator();
    impl::SpriteRotationAnimator& GetRotationAnimator();
    impl::SpriteTransparencyAnimator& GetTransparencyAnimator();
    // Null when not created.
    SpriteAnimator* FindAnimator(SpriteAnimatorKind kind) const;

    // Every present animator, in table order; nothing while paused.
    void Update(float elapsed);
    // Restores every present animator's start state.
    void Reset();
    // True when every present animator is finished (also with none).
    bool IsFinished();

    // A paused animation keeps its state: updates do not move it until resumed.
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }

    void Draw() { m_sprite->Draw(); }
    Sprite& GetSprite() const { return *m_sprite; }
    RendererClock& GetClock() const { return *m_clock; }

private:
    template <class T>
    T& Create(SpriteAnimatorKind kind);

    RefCounterPtr<RendererClock> m_clock;
    RefCounterPtr<Sprite> m_sprite;
    std::vector<std::unique_ptr<SpriteAnimator>> m_animators;
    bool m_paused = false;
};

} // namespace vux
