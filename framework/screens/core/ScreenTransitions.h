#pragma once
// The built-in animated transitions: progress over a duration, colour fade, alpha fade and slide.

#include "core/Color.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "screens/core/ScreenTransition.h"

namespace vux {

// Progress runs from 0 to 1 while opening and back while closing, by the
// transition's own clock.
class ScreenTransitionImpl : public ScreenTransition {
public:
    ScreenTransitionImpl(Screen* screen, bool opening, float duration);

    bool IsFinished() override;
    void Update() override;

    float GetProgress() const { return m_progress; }
    float GetDuration() const { return m_duration; }

protected:
    void SetProgress(float progress) { m_progress = progress; }

private:
    std::int32_t m_direction;
    float m_duration;
    float m_progress;
};

// Covers the screen with a colour: opaque at progress 0, clear at 1.
class ScreenTransitionColorFade : public ScreenTransitionImpl {
public:
    ScreenTransitionColorFade(Screen* screen, bool opening, const Color& color, float duration);

    bool IsSequential() override { return true; }
    void Draw() override;

    // The screen shade starts its closing black fade partly covered.
    void SetCoverAtProgressOne(float cover) { m_cover = cover; }
    PrimitiveRenderer& GetQuadRenderer() const { return *m_quad; }
    const Color& GetColor() const { return m_color; }
    float GetCoverAtProgressOne() const { return m_cover; }

private:
    Color m_color;
    float m_cover = 0.0f;
    RefCounterPtr<PrimitiveRenderer> m_quad;
    RenderState m_state;
};

class ScreenTransitionFade : public ScreenTransitionImpl {
public:
    using ScreenTransitionImpl::ScreenTransitionImpl;

    bool IsConcurrent() override { return GetProgress() < 1.0f; }
    void Draw() override;
};

// Slides the screen by whole viewports in (dx, dy).
class ScreenTransitionMove : public ScreenTransitionImpl {
public:
    ScreenTransitionMove(Screen* screen, bool opening, float duration, float dx, float dy);

    bool IsConcurrent() override { return GetProgress() < 1.0f; }
    void Draw() override;

private:
    float m_dx;
    float m_dy;
};

} // namespace vux
