// RenderState defaults, comparison and the quad transform.

#include "display/render/RenderState.h"

#include <cmath>
#include <numbers>

#include "display/render/Texture.h"

namespace vux {

BlendFactor NormalizeBlendFactor(std::int32_t value) {
    // Both -1 and 9 fall outside the table and become BlendZero.
    if (value < BlendZero || value > BlendSrcAlphaSaturate) return BlendZero;
    return static_cast<BlendFactor>(value);
}

bool RenderState::HasIdentityTransform() const {
    // An exact float comparison: any nonzero shift or rotation, however small, counts as a
    // transform.
    return Shift.x == 0.0f && Shift.y == 0.0f && Scale.x == 1.0f && Scale.y == 1.0f && Rotation == 0.0f;
}

Vec2F RenderState::Transform(const Vec2F& vertex) const {
    // Degrees become radians and the sign is flipped, so Rotation 90 gives an angle of -π/2.
    const double angle = -static_cast<double>(Rotation) * std::numbers::pi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The point is first shifted, then taken relative to the pivot.
    const double px = static_cast<double>(vertex.x) + Shift.x - RotationPivot.x;
    const double py = static_cast<double>(vertex.y) + Shift.y - RotationPivot.y;
    // A turn by `angle` in a frame whose y axis points down.
    const double rx = c * px - s * py;
    const double ry = s * px + c * py;
    // For the point (1, 0) with zero pivot and centre, Rotation 90 and scale 1: c = 0 and s = -1,
    // so rx = 0 and ry = -1. The result is (0, -1), which is up on a y-down screen.
    const double x = ScaleCenter.x + Scale.x * ((RotationPivot.x - ScaleCenter.x) + rx);
    const double y = ScaleCenter.y + Scale.y * ((RotationPivot.y - ScaleCenter.y) + ry);
    return Vec2F(static_cast<float>(x), static_cast<float>(y));
}

bool RenderState::SameLookAs(const RenderState& other) const {
    // Textures are compared by pointer. Every transform field is left out.
    return BlendEnabled == other.BlendEnabled && SourceBlend == other.SourceBlend && DestBlend == other.DestBlend &&
           Filter == other.Filter && AddColor == other.AddColor && Color == other.Color &&
           Textures[0] == other.Textures[0] && Textures[1] == other.Textures[1] &&
           TextureFrames[0] == other.TextureFrames[0] && TextureFrames[1] == other.TextureFrames[1] &&
           TextureMix == other.TextureMix;
}

void InitRenderState(std::int32_t filter, RenderState& state) {
    // Resetting first puts every other field back to its default.
    state = RenderState();
    state.Filter = filter;
}

} // namespace vux
