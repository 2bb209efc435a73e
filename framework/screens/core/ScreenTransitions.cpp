// The built-in animated transitions: progress over a duration, colour fade, alpha fade and slide.
#include "screens/core/ScreenTransitions.h"

#include <algorithm>
#include <cstring>

#include "display/image/WorldProjection.h"
#include "display/render/RenderTarget.h"

namespace vux {

// An opening transition counts up from 0. A closing one starts at 1 and counts down to 0.
ScreenTransitionImpl::ScreenTransitionImpl(Screen* screen, bool opening, float duration)
    : ScreenTransition(screen, opening),
      m_direction(opening ? 1 : -1),
      m_duration(duration),
      m_progress(opening ? 0.0f : 1.0f) {}

// A non-positive duration is finished at once. This also keeps Update from dividing by it.
bool ScreenTransitionImpl::IsFinished() {
    if (m_duration <= 0.0f) return true;
    return m_direction > 0 ? m_progress >= 1.0f : m_progress <= 0.0f;
}

void ScreenTransitionImpl::Update() {
    if (!IsFinished()) {
        // Each frame adds the clock's delta divided by the duration. For example, with a duration
        // of 0.5 and a delta of 0.1, progress moves by 0.2 per frame and an opening ends after
        // five frames. The clamp stops an overshoot past 0 or 1.
        m_progress += GetClock().Delta * static_cast<float>(m_direction) / m_duration;
        m_progress = std::clamp(m_progress, 0.0f, 1.0f);
    }
    // A zero-length transition draws like a finished one: without this an
    // opening colour fade of duration 0 would cover its screen for good.
    if (IsFinished()) m_progress = m_direction > 0 ? 1.0f : 0.0f;
    // Progress moves before the base Update calls End. That way the screen's EndTransition runs in
    // the same frame that progress reaches its end.
    ScreenTransition::Update();
}

ScreenTransitionColorFade::ScreenTransitionColorFade(Screen* screen, bool opening, const Color& color, float duration)
    : ScreenTransitionImpl(screen, opening, duration), m_color(color) {
    screen->GetContext().GetRenderer()->GetGraphicFactory().CreatePrimitiveRenderer(4, 12, VertexPosition, m_quad);
}

// The screen is drawn first and the colour quad over it. Quad opacity is 1 − (1 − cover) ×
// progress. With cover 0, progress 0 gives an opaque quad and progress 1 draws nothing. With cover
// 0.5, progress 1 leaves an alpha of 127.
void ScreenTransitionColorFade::Draw() {
    GetScreen()->Draw();
    const float a = (1.0f - m_cover) * GetProgress();
    if (a >= 1.0f) return;
    Renderer& renderer = *GetScreen()->GetContext().GetRenderer();
    int width = 0;
    int height = 0;
    renderer.GetRenderTarget()->GetSize(width, height);
    RectF world;
    RectF screen;
    // The quad spans the world rectangle of whatever projection is current when the fade draws.
    renderer.GetWorldProjection().GetRects(width, height, world, screen);
    const float corners[4][3] = {{world.left, world.top, 0.0f},
                                 {world.right, world.top, 0.0f},
                                 {world.right, world.bottom, 0.0f},
                                 {world.left, world.bottom, 0.0f}};
    std::memcpy(m_quad->LockVertices(0, 4, false), corners, sizeof corners);
    m_quad->UnlockVertices();
    m_state.Color = m_color;
    m_state.Color.a = static_cast<std::uint8_t>((1.0f - a) * 255.0f);
    m_quad->DrawQuads(0, 4, m_state);
}

// Below full progress, the global alpha is set to the progress for the screen's draw and then put
// back, so later layers draw at the earlier alpha.
void ScreenTransitionFade::Draw() {
    if (GetProgress() >= 1.0f) {
        GetScreen()->Draw();
        return;
    }
    Renderer& renderer = *GetScreen()->GetContext().GetRenderer();
    const float previous = renderer.SetGlobalAlpha(GetProgress());
    GetScreen()->Draw();
    renderer.SetGlobalAlpha(previous);
}

ScreenTransitionMove::ScreenTransitionMove(Screen* screen, bool opening, float duration, float dx, float dy)
    : ScreenTransitionImpl(screen, opening, duration), m_dx(dx), m_dy(dy) {}

// At progress 1 the screen draws with no offset. Otherwise the viewport offset is set only for
// this screen's draw and then restored.
void ScreenTransitionMove::Draw() {
    const float p = GetProgress();
    if (p >= 1.0f) {
        GetScreen()->Draw();
        return;
    }
    Renderer& renderer = *GetScreen()->GetContext().GetRenderer();
    const Vec2F previous = renderer.SetViewportOffset(Vec2F((p - 1.0f) * m_dx, (p - 1.0f) * m_dy));
    GetScreen()->Draw();
    renderer.SetViewportOffset(previous);
}

} // namespace vux
