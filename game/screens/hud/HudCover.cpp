// The panels' covers of the window and the margins that clear them.
#include "game/screens/hud/HudCover.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "display/graphics/Sprite.h"
#include "display/image/WorldProjection.h"
#include "display/window/Window.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

namespace {

// A rectangle with no width or no height, an inverted one included, counts as empty.
bool IsEmpty(const vux::RectF& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Bounding box of both; an empty operand is ignored rather than stretching the box towards it, so
// accumulating from an empty rectangle works.
vux::RectF Union(const vux::RectF& a, const vux::RectF& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return vux::RectF(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
}

// How far from each side (left, top, right, bottom) a margin must reach to hold the whole rectangle.
std::array<float, 4> Reaches(const vux::RectF& rect, float width, float height) {
    // For an 800 by 600 window and a bar (0, 0, 800, 50): left 800, top 50, right 800, bottom 600.
    // Negative values, from rectangles lying past the window, clamp to zero.
    return {std::max(0.0f, rect.right), std::max(0.0f, rect.bottom), std::max(0.0f, width - rect.left),
            std::max(0.0f, height - rect.top)};
}

} // namespace

// Gathers the pictures, unions their scaled sprite rectangles in the panel's world, takes off the
// slide, then maps the result linearly from the projection's world rectangle to its screen
// rectangle.
vux::RectF PanelCover(vux::TScreen& panel, vux::Window& window, const vux::TObject* skip,
                      const std::vector<vux::TImage*>& own) {
    // Images in `own` are taken as given, without the enabled check that the panel's list gets.
    std::vector<vux::TImage*> images = own;
    for (const vux::RefCounterPtr<vux::TObject>& object : panel.GetTObjectList().GetObjects()) {
        auto* image = dynamic_cast<vux::TImage*>(object.Get());
        if (image != nullptr && object.Get() != skip && image->IsEnabled()) images.push_back(image);
    }
    vux::RectF world;
    for (vux::TImage* image : images) {
        if (image->GetSprite() == nullptr) continue;
        vux::RectF rect;
        image->GetSprite()->GetScaledRect(rect, true);
        world = Union(world, rect);
    }
    vux::WorldProjection* projection = panel.GetWorldProjection();
    // No pictures or no projection gives an empty rectangle, which CoverMargins then ignores.
    if (IsEmpty(world) || projection == nullptr) return vux::RectF();
    // Where the panel rests: without the slide's translation.
    const vux::Vec2F slide = panel.GetTranslation();
    // With a translation of (0, -40), a top drawn at -40 goes back to its resting 0.
    world = vux::RectF(world.left - slide.x, world.top - slide.y, world.right - slide.x, world.bottom - slide.y);
    const vux::ProjectionMapping mapping = vux::WorldProjection::GetMapping(window, *projection);
    const vux::RectF& w = mapping.World;
    const vux::RectF& s = mapping.Screen;
    // With world 0..1024 shown on screen 0..2048, world x 100 lands at 0 + 100 / 1024 * 2048 =
    // 200.
    const auto x = [&](float v) { return s.left + (v - w.left) / (w.right - w.left) * (s.right - s.left); };
    const auto y = [&](float v) { return s.top + (v - w.top) / (w.bottom - w.top) * (s.bottom - s.top); };
    return vux::RectF(x(world.left), y(world.top), x(world.right), y(world.bottom));
}

// Tries every assignment of a side to each non-empty cover, 4^n of them, and keeps the margins
// with the smallest sum; among equal sums the first assignment found is kept.
vux::RectF CoverMargins(const std::vector<vux::RectF>& covers, float width, float height) {
    std::vector<std::array<float, 4>> reaches;
    for (const vux::RectF& cover : covers)
        if (!IsEmpty(cover)) reaches.push_back(Reaches(cover, width, height));
    // Every way of giving each cover a side (a handful of panels: at most a few thousand ways).
    std::array<float, 4> best{};
    float bestSum = std::numeric_limits<float>::infinity();
    std::size_t ways = 1;
    for (std::size_t i = 0; i < reaches.size(); ++i) ways *= 4;
    for (std::size_t way = 0; way < ways; ++way) {
        std::array<float, 4> margins{};
        // The way number is read as base-4 digits, lowest first, digit k being the side of cover
        // k: way 6 = 2 + 1 * 4 gives cover 0 the right and cover 1 the top.
        std::size_t code = way;
        for (const std::array<float, 4>& reach : reaches) {
            const std::size_t side = code % 4;
            code /= 4;
            // A side's margin has to reach as far as the farthest cover given to it.
            margins[side] = std::max(margins[side], reach[side]);
        }
        const float sum = margins[0] + margins[1] + margins[2] + margins[3];
        if (sum < bestSum) {
            bestSum = sum;
            best = margins;
        }
    }
    // In 800 by 600, a top bar (0, 0, 800, 50) and a bottom bar (0, 500, 800, 600) give top 50 and
    // bottom 100, sum 150. With no covers the single way leaves all four at zero. The rectangle
    // holds margins, not coordinates.
    return vux::RectF(best[0], best[1], best[2], best[3]);
}

} // namespace Tidewell
