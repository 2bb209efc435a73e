// vux::WorldProjection: rectangles for a target size, their cache and the
// mappings between screen and world.

#include "display/image/WorldProjection.h"

#include <algorithm>
#include <cmath>

#include "display/window/Window.h"

namespace vux {

namespace {

// Maps `value` from [fromLow, fromHigh] onto [toLow, toHigh].
double MapLinear(double value, double fromLow, double fromHigh, double toLow, double toHigh) {
    // For example, value 5 mapped from [0, 10] onto [100, 300] gives 200.
    return toLow + (value - fromLow) / (fromHigh - fromLow) * (toHigh - toLow);
}

RectF MapRect(const RectF& rect, const RectF& from, const RectF& to) {
    // Each edge is mapped on its own axis: left and right through x, top and bottom through y.
    return RectF(static_cast<float>(MapLinear(rect.left, from.left, from.right, to.left, to.right)),
                 static_cast<float>(MapLinear(rect.top, from.top, from.bottom, to.top, to.bottom)),
                 static_cast<float>(MapLinear(rect.right, from.left, from.right, to.left, to.right)),
                 static_cast<float>(MapLinear(rect.bottom, from.top, from.bottom, to.top, to.bottom)));
}

} // namespace

WorldProjection::WorldProjection(const RectF& worldRect) : m_view(new WorldView(worldRect)), m_viewport(new Viewport) {
    // The projection listens to its view and viewport so that any change to them clears the cache.
    // The destructor removes both sinks.
    m_view->AddEventSink(this);
    m_viewport->AddEventSink(this);
}

WorldProjection::WorldProjection(WorldView* view) : m_view(view), m_viewport(new Viewport) {
    // Several projections may share this view, and each one registers as its own listener.
    m_view->AddEventSink(this);
    m_viewport->AddEventSink(this);
}

WorldProjection::~WorldProjection() {
    m_view->RemoveEventSink(this);
    m_viewport->RemoveEventSink(this);
}

void WorldProjection::Invalidate() {
    m_cacheValid = false;
    // The size is cleared as well as the flag.
    m_cacheWidth = 0;
    m_cacheHeight = 0;
}

void WorldProjection::ViewChanged(WorldView& /*view*/) {
    Invalidate();
    // The flag tells listeners which side changed: the view here, the viewport in ViewportChanged.
    FireEvent(&WorldProjectionEventSink::ProjectionChanged, *this, static_cast<int>(ProjectionViewChanged));
}

void WorldProjection::ViewportChanged(Viewport& /*viewport*/) {
    Invalidate();
    FireEvent(&WorldProjectionEventSink::ProjectionChanged, *this, static_cast<int>(ProjectionViewportChanged));
}

bool WorldProjection::GetRects(int targetWidth, int targetHeight, RectF& world, RectF& screen) {
    // A hit needs a valid cache and the same target size. Any other size is recomputed and
    // replaces the cached one.
    if (m_cacheValid && targetWidth == m_cacheWidth && targetHeight == m_cacheHeight) {
        world = m_cacheWorld;
        screen = m_cacheScreen;
        return true;
    }
    RectF computedWorld;
    RectF computedScreen;
    if (!Compute(targetWidth, targetHeight, computedWorld, computedScreen)) {
        // Invalidate leaves the cached rectangles in place, so the caller receives the last good
        // pair. If nothing has succeeded yet, it receives default rectangles. The cache stays
        // invalid, so the next call tries again.
        world = m_cacheWorld;
        screen = m_cacheScreen;
        return false;
    }
    m_cacheValid = true;
    m_cacheWidth = targetWidth;
    m_cacheHeight = targetHeight;
    m_cacheWorld = world = computedWorld;
    m_cacheScreen = screen = computedScreen;
    return true;
}

bool WorldProjection::Compute(int targetWidth, int targetHeight, RectF& world, RectF& screen) {
    if (targetWidth <= 0 || targetHeight <= 0) return false;
    const float tw = static_cast<float>(targetWidth);
    const float th = static_cast<float>(targetHeight);

    RectF w = m_view->GetVisibleRect();
    RectF s;
    const Viewport& viewport = *m_viewport;
    if (viewport.Relative) {
        // A view with no area could not be mapped onto the screen.
        if (w.Width() <= 0.0f || w.Height() <= 0.0f) return false;
        const RectF& r = viewport.RelativeRect;
        // Fractions of the target. For example, (0.5, 0, 1, 1) on 800 × 600 gives (400, 0, 800,
        // 600).
        s = RectF(r.left * tw, r.top * th, r.right * tw, r.bottom * th);
    } else {
        // A projection placed in its own world would ask itself for ever.
        if (!viewport.ParentProjection || viewport.ParentProjection.Get() == this) return false;
        RectF parentWorld;
        RectF parentScreen;
        // The parent is measured on the same target size. ParentRect is then carried from the
        // parent's world into its screen.
        if (!viewport.ParentProjection->GetRects(targetWidth, targetHeight, parentWorld, parentScreen)) return false;
        s = MapRect(viewport.ParentRect, parentWorld, parentScreen);
    }
    if (s.Width() <= 0.0f || s.Height() <= 0.0f) return false;

    switch (viewport.ScaleMode) {
    case WorldScaleStripes:
        s = FitAspectRect(s, w.Width(), w.Height());
        break;
    case WorldScaleCut:
        w = FitAspectRect(w, s.Width(), s.Height());
        break;
    case WorldScaleWindow:
        // The relative differences are negative when the screen is larger, so that case always
        // shows one-to-one. For example, a view of 800 × 600 on a screen of 700 × 550 gives 0.125
        // and 0.083, which is one-to-one as well.
        if ((w.Width() - s.Width()) / w.Width() < 0.3f && (w.Height() - s.Height()) / w.Height() < 0.2f) {
            // One world unit per pixel, centred on the view.
            const float dx = std::floor((w.left + w.right) * 0.5f - (s.left + s.right) * 0.5f);
            const float dy = std::floor((w.top + w.bottom) * 0.5f - (s.top + s.bottom) * 0.5f);
            w = RectF(s.left + dx, s.top + dy, s.right + dx, s.bottom + dy);
        } else {
            w = FitAspectRect(w, s.Width(), s.Height());
        }
        break;
    case WorldScaleExpand: {
        // The smallest rectangle of the screen's ratio around the view, centred on it: a layout anchored to the
        // world's edges then follows the target's edges, one anchored to its centre stays in place.
        const float scale = std::min(s.Width() / w.Width(), s.Height() / w.Height());
        const float halfWidth = s.Width() / scale * 0.5f;
        const float halfHeight = s.Height() / scale * 0.5f;
        const float cx = (w.left + w.right) * 0.5f;
        const float cy = (w.top + w.bottom) * 0.5f;
        w = RectF(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight);
        break;
    }
    default:
        break;
    }

    RectF clipped;
    // Clipping to the target, with the world mapped in proportion, shows only the visible part.
    // For example, screen (-100,0,700,600) over world (0,0,800,600) clips to (0,0,700,600) and
    // world (100,0,800,600).
    if (!RectF::Intersect(s, RectF(0.0f, 0.0f, tw, th), &clipped)) return false;
    world = MapRect(clipped, s, w);
    screen = clipped;
    return true;
}

ProjectionMapping WorldProjection::GetMapping(int targetWidth, int targetHeight, WorldProjection& projection) {
    ProjectionMapping mapping;
    if (!projection.GetRects(targetWidth, targetHeight, mapping.World, mapping.Screen)) {
        // Identical unit rectangles make ScreenToWorld and WorldToScreen pass coordinates through
        // unchanged.
        mapping.World = RectF(0.0f, 0.0f, 1.0f, 1.0f);
        mapping.Screen = RectF(0.0f, 0.0f, 1.0f, 1.0f);
    }
    return mapping;
}

ProjectionMapping WorldProjection::GetMapping(Window& window, WorldProjection& projection) {
    const VideoMode mode = window.GetMode();
    return GetMapping(mode.Width, mode.Height, projection);
}

Vec2F WorldProjection::ScreenToWorld(int x, int y, const ProjectionMapping& mapping) {
    const RectF& w = mapping.World;
    const RectF& s = mapping.Screen;
    return Vec2F(static_cast<float>(MapLinear(x, s.left, s.right, w.left, w.right)),
                 static_cast<float>(MapLinear(y, s.top, s.bottom, w.top, w.bottom)));
}

RectI WorldProjection::WorldToScreen(const RectF& world, const ProjectionMapping& mapping) {
    const RectF screen = MapRect(world, mapping.World, mapping.Screen);
    return RectI(static_cast<int>(screen.left), static_cast<int>(screen.top), static_cast<int>(screen.right),
                 static_cast<int>(screen.bottom));
}

} // namespace vux
