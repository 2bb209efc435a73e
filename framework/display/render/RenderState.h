#pragma once
// RenderState: how a quad is blended, coloured, textured and transformed.

#include <cstdint>

#include "core/Color.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "display/render/Texture.h"

namespace vux {

// The program's own numbering, for source and destination alike; any other
// value means BlendZero.
enum BlendFactor : std::int32_t {
    BlendZero = 0,
    BlendOne = 1,
    BlendDestColor = 2,
    BlendInvDestColor = 3,
    BlendSrcAlpha = 4,
    BlendInvSrcAlpha = 5,
    BlendDestAlpha = 6,
    BlendInvDestAlpha = 7,
    BlendSrcAlphaSaturate = 8,
};

// Values outside the table become BlendZero.
BlendFactor NormalizeBlendFactor(std::int32_t value);

// Texture filtering; any value but TextureFilterLinear samples the nearest texel.
enum TextureFilter : std::int32_t {
    TextureFilterNearest = 0,
    TextureFilterLinear = 1,
};

struct RenderState {
    std::uint8_t BlendEnabled = 1;
    std::int32_t SourceBlend = BlendSrcAlpha;
    std::int32_t DestBlend = BlendInvSrcAlpha;
    std::int32_t Filter = TextureFilterLinear;
    // Not 0: for one texture without vertex colours, red, green and blue of
    // Color are added to the texture's instead of multiplied.
    std::int32_t AddColor = 0;
    // Its alpha is multiplied by the renderer's global alpha when drawn.
    vux::Color Color{255, 255, 255, 255};
    RefCounterPtr<Texture> Textures[2];
    std::int32_t TextureFrames[2] = {0, 0};
    // Weight of the second texture: first × (1 - k) + second × k.
    float TextureMix = 0.5f;
    // The transform: move by Shift, turn by -Rotation degrees about
    // RotationPivot, then scale about ScaleCenter (y axis down).
    Vec2F Shift;
    Vec2F Scale{1.0f, 1.0f};
    Vec2F ScaleCenter;
    float Rotation = 0.0f;
    Vec2F RotationPivot;

    bool HasIdentityTransform() const;
    // The transform applied to one point.
    Vec2F Transform(const Vec2F& vertex) const;
    // Equal in everything but the transform (textures by object).
    bool SameLookAs(const RenderState& other) const;
};

// The defaults with the given filter: sprites, fills and the batcher use
// TextureFilterLinear; fades, the shade and the particle device nearest.
void InitRenderState(std::int32_t filter, RenderState& state);

} // namespace vux
