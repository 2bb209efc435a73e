#pragma once
// vux::impl::TButtonAnimation: a button's picture per state, with frames and the rest/mouse-over cross-fade.

#include "display/graphics/Graphic.h"
#include "display/graphics/Sprite.h"
#include "screens/tobjects/TButtonTheme.h"

namespace vux::impl {

class TButtonAnimation : public Graphic {
public:
    TButtonAnimation(Renderer* renderer, const RefCounterPtr<TButtonTheme>& theme);

    // Frame 0 of the current picture at the placement.
    void GetRect(RectF& rect, bool resolved) override;

    // Cross-fades only between Normal and MouseOver or Highlighted; a fade
    // reversed midway continues from the same mix.
    void SetState(int state);
    void Update(float elapsed);
    void Draw();
    // Takes the draw stamp a draw would give, without drawing.
    void StampAsDrawn();
    // Takes the new theme and shows the current state's picture without a fade.
    void SetTheme(const RefCounterPtr<TButtonTheme>& theme);

    // The opacity the picture is drawn with (1 opaque), on top of a vanishing button's own fade.
    void SetOpacity(float opacity);
    float GetOpacity() const { return m_opacity; }

    void GetFrameSize(float& width, float& height) const;
    int GetState() const { return m_state; }
    bool IsVisible() const { return m_visible; }
    float GetAlpha() const { return m_alpha; }
    float GetFadeProgress() const { return m_fadeProgress; }
    Sprite* GetCurrentSprite() const { return m_currentSprite.Get(); }
    Sprite* GetPreviousSprite() const { return m_previousSprite.Get(); }
    const RefCounterPtr<TButtonTheme>& GetTheme() const { return m_theme; }

private:
    void ChangePicture(bool crossFade);

    Renderer* m_renderer;
    RefCounterPtr<TButtonTheme> m_theme;
    int m_state = TButtonStateNormal;
    RefCounterPtr<Sprite> m_currentSprite;
    RefCounterPtr<Sprite> m_previousSprite;
    float m_alpha = 1.0f;
    float m_opacity = 1.0f;
    float m_fadeProgress = 1.0f;
    bool m_visible = true;
};

} // namespace vux::impl
