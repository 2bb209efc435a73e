// The minimap's arithmetic: mapping, marker shape and the click threshold.
#include "game/screens/hud/minimap/MinimapGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace Tidewell {

namespace {

// The share of `value` along [from, to]; 0 for an empty range.
float Fraction(float value, float from, float to) { return to == from ? 0.0f : (value - from) / (to - from); }

// a / b, or 0 when b is 0 (a picture or world without size shows nothing).
float Ratio(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

} // namespace

vux::Vec2F MapWorldToMinimap(const vux::RectF& world, const vux::RectF& minimap, vux::Vec2F point) {
    // Each axis lays the point's share of the world span onto the minimap span: world 0..1000,
    // minimap 10..110 and x 250 give 10 + 100 * 0.25 = 35.
    return vux::Vec2F(minimap.left + (minimap.right - minimap.left) * Fraction(point.x, world.left, world.right),
                      minimap.top + (minimap.bottom - minimap.top) * Fraction(point.y, world.top, world.bottom));
}

MarkerShape ComputeMarkerShape(vux::Vec2F viewSize, vux::Vec2F frameSize, vux::Vec2F shadow) {
    MarkerShape shape;
    // The middle of the picture without its shadow, as a share of the whole frame: frame 100 and
    // shadow 10 give (1 - 0.1) * 0.5 = 0.45.
    shape.Center =
        vux::Vec2F((1.0f - Ratio(shadow.x, frameSize.x)) * 0.5f, (1.0f - Ratio(shadow.y, frameSize.y)) * 0.5f);
    // Stretches the shadowless part to the view size: a view of 45 on a frame of 100 with a shadow
    // of 10 gives 45 / 90 = 0.5.
    shape.Scale = vux::Vec2F(Ratio(viewSize.x, frameSize.x - shadow.x), Ratio(viewSize.y, frameSize.y - shadow.y));
    return shape;
}

vux::Vec2F ViewSizeOnMinimap(const vux::RectF& screen, const vux::RectF& world, const vux::RectF& minimap) {
    return vux::Vec2F(Ratio(screen.right - screen.left, world.right - world.left) * (minimap.right - minimap.left),
                      Ratio(screen.bottom - screen.top, world.bottom - world.top) * (minimap.bottom - minimap.top));
}

vux::Vec2F MarkerCentreInWorld(const vux::RectF& view, const vux::RectF& world) {
    const auto axis = [](float low, float high, float worldLow, float worldHigh) {
        const float half = (high - low) / 2.0f;
        const float centre = low + half;
        // Example: world 0..100 and view 90..110 give half 10 and centre 100, which is clamped to
        // 90, so the marker stays wholly inside the world.
        if (high - low >= worldHigh - worldLow) return centre;
        return std::clamp(centre, worldLow + half, worldHigh - half);
    };
    return vux::Vec2F(axis(view.left, view.right, world.left, world.right),
                      axis(view.top, view.bottom, world.top, world.bottom));
}

bool MovedBeyondClick(const vux::MousePoint& press, const vux::MousePoint& now) {
    return std::abs(now.X - press.X) > 2 || std::abs(now.Y - press.Y) > 2;
}

} // namespace Tidewell
