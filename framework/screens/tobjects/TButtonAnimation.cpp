// Button pictures: state changes with cross-fades, frame animation, the vanishing fade, drawing.
#include "screens/tobjects/TButtonAnimation.h"

#include "display/render/Renderer.h"

namespace vux::impl {

namespace {

// True only when one side is Normal and the other is MouseOver or Highlighted. For example, Normal
// to Pressed or MouseOver to Highlighted gives false, and the picture switches at once.
bool IsCrossFadePair(int from, int to) {
    return (from == TButtonStateNormal && (to == TButtonStateMouseOver || to == TButtonStateHighlighted)) ||
           (to == TButtonStateNormal && (from == TButtonStateMouseOver || from == TButtonStateHighlighted));
}

} // namespace

// Starts in the Normal state on the Normal picture. The sprite's placement is copied from this
// object only in ChangePicture, Update and Draw.
TButtonAnimation::TButtonAnimation(Renderer* renderer, const RefCounterPtr<TButtonTheme>& theme)
    : m_renderer(renderer), m_theme(theme), m_currentSprite(new Sprite(theme->NormalTexture, renderer)) {}

void TButtonAnimation::GetRect(RectF& rect, bool resolved) {
    float width = 0.0f;
    float height = 0.0f;
    GetFrameSize(width, height);
    const Vec2F topLeft = GetPlacement().GetTopLeft(width, height, resolved);
    rect = RectF(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height);
}

// Both sizes come from frame 0 of the current sprite's texture. A frame rect from 10 to 74 wide
// gives a width of 64.
void TButtonAnimation::GetFrameSize(float& width, float& height) const {
    RectI frame;
    m_currentSprite->GetTexture()->GetFrameRect(frame, 0);
    width = static_cast<float>(frame.right - frame.left);
    height = static_cast<float>(frame.bottom - frame.top);
}

// The cross-fade test must read the old state before it is overwritten. Any new state makes the
// picture visible again, even after a vanishing fade hid it.
void TButtonAnimation::SetState(int state) {
    if (state == m_state) return;
    const bool crossFade = IsCrossFadePair(m_state, state);
    m_state = state;
    m_visible = true;
    ChangePicture(crossFade);
}

void TButtonAnimation::SetTheme(const RefCounterPtr<TButtonTheme>& theme) {
    m_theme = theme;
    ChangePicture(false);
}

void TButtonAnimation::ChangePicture(bool crossFade) {
    const float framePosition = m_currentSprite->GetFramePosition();
    if (m_theme->Fade && crossFade) {
        m_previousSprite = m_currentSprite;
        m_fadeProgress = 1.0f - m_fadeProgress;
    } else {
        m_previousSprite = nullptr;
    }
    m_currentSprite = new Sprite(m_theme->GetTexture(m_state), m_renderer);
    m_currentSprite->GetPlacement() = GetPlacement();
    m_currentSprite->SetAlpha(m_alpha * m_opacity);
    m_currentSprite->SetFramePosition(framePosition);
}

// Applies to both sprites at once, always multiplied by the vanishing alpha.
void TButtonAnimation::SetOpacity(float opacity) {
    m_opacity = opacity;
    for (Sprite* sprite : {m_currentSprite.Get(), m_previousSprite.Get()})
        if (sprite != nullptr) sprite->SetAlpha(m_alpha * m_opacity);
}

// Placement and alpha are copied into both sprites every update, so changes to the placement reach
// the sprites.
void TButtonAnimation::Update(float elapsed) {
    for (Sprite* sprite : {m_currentSprite.Get(), m_previousSprite.Get()}) {
        if (sprite == nullptr) continue;
        sprite->GetPlacement() = GetPlacement();
        sprite->SetAlpha(m_alpha * m_opacity);
    }
    bool passedEnd = false;
    AdvanceSpriteFrame(*m_currentSprite, m_theme->FrameRate, elapsed, 0.0f, passedEnd);
    // A single-frame picture fades by 4 per unit of elapsed, so from alpha 1 it is gone after
    // 0.25. A multi-frame picture hides once its frames run past the end.
    if (m_state == TButtonStateVanishing) {
        if (m_currentSprite->GetTexture()->GetFrameCount() <= 1) {
            m_alpha -= 4.0f * elapsed;
            if (m_alpha <= 0.0f) m_visible = false;
        } else if (passedEnd) {
            m_visible = false;
        }
    }
    // The old sprite follows the new one's frame position. With FadeTime 0.2, an elapsed of 0.05
    // adds 0.25, so the fade ends after four such updates and the old sprite is released.
    if (m_previousSprite) {
        m_previousSprite->SetFramePosition(m_currentSprite->GetFramePosition());
        m_fadeProgress += elapsed / m_theme->FadeTime;
        if (m_fadeProgress >= 1.0f) {
            m_fadeProgress = 1.0f;
            m_previousSprite = nullptr;
        }
    }
}

// A hidden picture returns before StampDraw, so it takes no draw stamp.
void TButtonAnimation::Draw() {
    if (!m_visible) return;
    // The placement may have changed since the last update (or there was none yet).
    m_currentSprite->GetPlacement() = GetPlacement();
    if (m_previousSprite) m_previousSprite->GetPlacement() = GetPlacement();
    if (m_previousSprite)
        m_previousSprite->DrawBlended(*m_currentSprite, m_fadeProgress);
    else
        m_currentSprite->Draw();
    StampDraw(*m_renderer);
}

void TButtonAnimation::StampAsDrawn() { StampDraw(*m_renderer); }

} // namespace vux::impl
