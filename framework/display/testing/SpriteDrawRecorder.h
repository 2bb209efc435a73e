#pragma once
// A test recorder of every sprite drawn while it lives: what was drawn, where, how and when.

#include <cstddef>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Rect.h"
#include "display/graphics/Sprite.h"
#include "display/image/Vec2.h"
#include "display/window/DrawStamp.h"

namespace vux {
class Texture;
}

namespace vux::test {

// One sprite draw as the sprite computed it, before the batcher.
struct SpriteDraw {
    // Not held: compare it, read it only while the texture lives.
    const Texture* TexturePointer = nullptr;
    std::wstring TextureName;
    int Frame = 0;
    // The drawn part's top-left in world units, and its size.
    Vec2F Position;
    Vec2F Size;
    Color Tint{255, 255, 255, 255};
    bool Additive = false;
    float Alpha = 1.0f;
    RectI VisibleRect;
    float Rotation = 0.0f;
    Vec2F Scale{1.0f, 1.0f};
    DrawStamp Stamp;
    // The other sprite's texture of a blended draw, else null.
    const Texture* BlendedWith = nullptr;
};

enum class SpriteRecording {
    // Every draw is kept as a SpriteDraw.
    Records,
    // Only the count and the texture changes: nothing is allocated per draw,
    // for frames that must not allocate and for timings.
    CountsOnly,
};

// Installs itself as the process's sprite draw observer for its life and
// puts the previous one back at the end. Not for several threads.
class SpriteDrawRecorder : public SpriteDrawObserver {
public:
    explicit SpriteDrawRecorder(SpriteRecording recording = SpriteRecording::Records);
    ~SpriteDrawRecorder() override;
    SpriteDrawRecorder(const SpriteDrawRecorder&) = delete;
    SpriteDrawRecorder& operator=(const SpriteDrawRecorder&) = delete;

    void SpriteDrawn(Sprite& sprite, const RectF& quad, const Sprite* blendedWith) override;

    // Draws since the start or the last Clear.
    std::size_t Count() const { return m_count; }
    // How often the texture differs from the previous draw's: 0 for one
    // texture or none, 2 for textures A A B A.
    std::size_t TextureChanges() const { return m_textureChanges; }
    // Empty with SpriteRecording::CountsOnly.
    const std::vector<SpriteDraw>& Draws() const { return m_draws; }
    std::vector<SpriteDraw> DrawsOf(const std::wstring& textureName) const;
    std::size_t CountOf(const std::wstring& textureName) const;
    // Forgets the draws; the first draw after it changes no texture.
    void Clear();

private:
    SpriteRecording m_recording;
    SpriteDrawObserver* m_previous;
    std::vector<SpriteDraw> m_draws;
    std::size_t m_count = 0;
    std::size_t m_textureChanges = 0;
    const Texture* m_lastTexture = nullptr;
};

} // namespace vux::test
