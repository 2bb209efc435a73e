#pragma once
// vux::Sprite: one frame of a texture drawn as a quad at its placement, through the renderer's shared batcher.

#include <cstdint>
#include <string_view>

#include "core/Color.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/graphics/Graphic.h"
#include "display/render/RenderState.h"

namespace vux {

class PrimitiveBatcher;
class PrimitiveRenderer;
class Renderer;
class Texture;

// Which edge a progress bar reveals from: 0 from the left (the default for
// any unknown text), 1 from the right, 2 from the top, 3 from the bottom.
enum RevealDirection : std::int32_t {
    RevealLeftRight = 0,
    RevealRightLeft = 1,
    RevealTopBottom = 2,
    RevealBottomTop = 3,
};

RevealDirection ParseRevealDirection(std::wstring_view text);

class Sprite : public Graphic {
public:
    // The renderer must outlive the sprite.
    Sprite(const RefCounterPtr<Texture>& texture, Renderer* renderer);
    ~Sprite() override;

    // The full box of frame 0, unscaled.
    void GetRect(RectF& rect, bool resolved) override;
    void GetScaledRect(RectF& rect, bool resolved);

    // The visible rectangle stays as it was.
    void SetTexture(const RefCounterPtr<Texture>& texture);
    const RefCounterPtr<Texture>& GetTexture() const { return m_renderState.Textures[0]; }
    void SetVisibleRect(const RectI& rect);
    const RectI& GetVisibleRect() const { return m_visibleRect; }
    // Wraps into [0, frame count), also from below.
    void SetFramePosition(float position);
    float GetFramePosition() const { return m_framePosition; }
    int GetFrameIndex() const { return m_frameIndex; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    float GetAlpha() const { return m_alpha; }
    // Additive: the colour is added to the texture's instead of multiplying it.
    void SetColor(const Color& color, bool additive);
    const Color& GetColor() const { return m_color; }
    void SetScale(float x, float y);
    void SetRotation(float degrees);

    // Scale and rotation live here; users may set them directly.
    RenderState& GetRenderState() { return m_renderState; }
    const RectF& GetVertexRect() const { return m_vertexRect; }
    const RectF& GetTextureRect() const { return m_textureRect; }
    // Full box size of the frames.
    float GetFrameWidth() const { return static_cast<float>(m_frameWidth); }
    float GetFrameHeight() const { return static_cast<float>(m_frameHeight); }

    void Draw();
    // Cross-fades this frame (value 0) with the other sprite's (value 1) in one quad.
    void DrawBlended(Sprite& other, float value);
    // Reveals whole × size + fraction × size from the direction's edge.
    void SetRevealFraction(std::int32_t direction, int whole, float fraction);

    // The rotation centre as a fraction of the frame size.
    Vec2F RotationCenter{0.5f, 0.5f};

private:
    void TakeFrameSize();
    void UpdateRects();
    void UpdateAlphaByte();
    // Stamps, and returns the quad's corners in the top-left's coordinates.
    RectF PrepareDraw();

    Renderer* m_renderer;
    RectI m_visibleRect;
    RenderState m_renderState;
    Color m_color{255, 255, 255, 255};
    float m_alpha = 1.0f;
    float m_framePosition = 0.0f;
    int m_frameIndex = 0;
    RefCounterPtr<PrimitiveBatcher> m_batcher;
    RefCounterPtr<PrimitiveRenderer> m_primitiveRenderer;
    RectF m_vertexRect;
    RectF m_textureRect;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};

// The drawn part of a frame (stored pixels ∩ visible rectangle) in
// frame-box pixels, and its texture coordinates on the frame's page. A null
// texture or an empty intersection gives zeros.
void ComputeSpriteFrameRects(Texture* texture, const RectI& visibleRect, int frameIndex, RectF& vertexRect,
                             RectF& textureRect);

// Moves the sprite rate × elapsed frames on from its place relative to the
// start frame; passedEnd tells whether that run reached the frame count.
void AdvanceSpriteFrame(Sprite& sprite, float rate, float elapsed, float startFrame, bool& passedEnd);

// Sprites of one renderer alive in this process (the shared batcher's users).
int GetSpriteCount(Renderer* renderer);

// Told of every sprite drawn in the process, after its stamp and before the
// batcher scales or turns its quad. Only the suites set one.
class SpriteDrawObserver {
public:
    virtual ~SpriteDrawObserver() = default;
    // `quad`: the drawn part in world units; `blendedWith` is the other
    // sprite of DrawBlended, or null.
    virtual void SpriteDrawn(Sprite& sprite, const RectF& quad, const Sprite* blendedWith) = 0;
};

// Null stops the reports. Returns the observer that was set.
SpriteDrawObserver* SetSpriteDrawObserver(SpriteDrawObserver* observer);

} // namespace vux
