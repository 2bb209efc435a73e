// Recording sprite draws through the sprite draw observer.
#include "display/testing/SpriteDrawRecorder.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "display/render/RenderState.h"
#include "display/render/Texture.h"

namespace vux::test {

// Installs itself as the observer and keeps the previous observer, which the destructor puts back,
// so recorders can nest.
SpriteDrawRecorder::SpriteDrawRecorder(SpriteRecording recording)
    : m_recording(recording), m_previous(SetSpriteDrawObserver(this)) {}

SpriteDrawRecorder::~SpriteDrawRecorder() { SetSpriteDrawObserver(m_previous); }

void SpriteDrawRecorder::SpriteDrawn(Sprite& sprite, const RectF& quad, const Sprite* blendedWith) {
    Texture* texture = sprite.GetTexture().Get();
    // A change is counted only between draws: the first draw never counts, and textures A, B, A
    // give 2 changes.
    if (m_count > 0 && texture != m_lastTexture) ++m_textureChanges;
    m_lastTexture = texture;
    ++m_count;
    // CountsOnly stops here, keeping the draw count and texture changes but no per-draw details.
    if (m_recording == SpriteRecording::CountsOnly) return;

    SpriteDraw draw;
    draw.TexturePointer = texture;
    // A draw without a texture records no name.
    if (texture != nullptr) texture->GetName(draw.TextureName);
    draw.Frame = sprite.GetFrameIndex();
    draw.Position = Vec2F(quad.left, quad.top);
    draw.Size = Vec2F(quad.Width(), quad.Height());
    const RenderState& state = sprite.GetRenderState();
    draw.Tint = sprite.GetColor();
    draw.Additive = state.AddColor != 0;
    draw.Alpha = sprite.GetAlpha();
    draw.VisibleRect = sprite.GetVisibleRect();
    draw.Rotation = state.Rotation;
    draw.Scale = state.Scale;
    draw.Stamp = sprite.GetDrawStamp();
    // Only the other sprite's texture is kept, not the sprite itself.
    draw.BlendedWith = blendedWith != nullptr ? blendedWith->GetTexture().Get() : nullptr;
    m_draws.push_back(std::move(draw));
}

std::vector<SpriteDraw> SpriteDrawRecorder::DrawsOf(const std::wstring& textureName) const {
    std::vector<SpriteDraw> found;
    std::copy_if(m_draws.begin(), m_draws.end(), std::back_inserter(found),
                 [&textureName](const SpriteDraw& draw) { return draw.TextureName == textureName; });
    return found;
}

std::size_t SpriteDrawRecorder::CountOf(const std::wstring& textureName) const {
    return static_cast<std::size_t>(
        std::count_if(m_draws.begin(), m_draws.end(),
                      [&textureName](const SpriteDraw& draw) { return draw.TextureName == textureName; }));
}

void SpriteDrawRecorder::Clear() {
    // Everything is reset, so the next draw counts as the first and adds no texture change.
    m_draws.clear();
    m_count = 0;
    m_textureChanges = 0;
    m_lastTexture = nullptr;
}

} // namespace vux::test
