// vux::WorldView: visible rectangle, reset and clamping.

#include "display/image/WorldView.h"

#include <algorithm>
#include <cmath>

namespace vux {

// Reset notifies from inside the constructor, before any sink can have been added, so no listener
// sees that event.
WorldView::WorldView(const RectF& worldRect) : WorldRect(worldRect) { Reset(); }

RectF WorldView::GetVisibleRect() const {
    // Zoom divides the size. For example, ViewSize 800 at Zoom 2 shows 400 world units.
    const float width = ViewSize.x / Zoom;
    const float height = ViewSize.y / Zoom;
    float x = ViewOffset.x + (ViewCenter.x - width * 0.5f);
    float y = ViewOffset.y + (ViewCenter.y - height * 0.5f);
    if (IntegerPositions) {
        // Rounds halves upward: 2.5 becomes 3 and -2.5 becomes -2.
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return RectF(x, y, x + width, y + height);
}

void WorldView::SetVisibleRect(const RectF& rect) {
    // The rectangle goes into ViewSize and ViewCenter with zoom and offset reset. Clamp may then
    // adjust it and notifies.
    ViewSize = Vec2F(rect.Width(), rect.Height());
    ViewCenter = Vec2F((rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
    Zoom = 1.0f;
    ViewOffset = Vec2F();
    Clamp();
}

void WorldView::Reset() {
    ViewSize = Vec2F(WorldRect.Width(), WorldRect.Height());
    ViewCenter = Vec2F((WorldRect.left + WorldRect.right) * 0.5f, (WorldRect.top + WorldRect.bottom) * 0.5f);
    Zoom = 1.0f;
    ViewOffset = Vec2F();
    FireEvent(&WorldViewEventSink::ViewChanged, *this);
}

bool WorldView::Clamp() {
    const RectF visible = GetVisibleRect();
    const float worldWidth = WorldRect.Width();
    const float worldHeight = WorldRect.Height();
    bool zoomChanged = false;
    if (worldWidth < visible.Width() || worldHeight < visible.Height()) {
        // The larger ratio makes both sides fit. For example, a world of 1000 × 500 with ViewSize
        // 800 × 600 gives Zoom 1.2, a view of about 667 × 500.
        Zoom = std::max(ViewSize.x / worldWidth, ViewSize.y / worldHeight);
        zoomChanged = true;
    }
    // Only the width limits zooming in; measured before any change above.
    if (visible.Width() < worldWidth * MinViewFraction) {
        // For example, a world 1000 wide with fraction 0.05 has a minimum view width of 50; a
        // ViewSize of 800 then gets Zoom 16.
        Zoom = ViewSize.x / (worldWidth * MinViewFraction);
        zoomChanged = true;
    }
    // ClampOffset runs even after a zoom change, so Clamp always notifies through it.
    const bool offsetKept = ClampOffset();
    return !zoomChanged && offsetKept;
}

bool WorldView::ClampOffset() {
    const float halfWidth = ViewSize.x / Zoom * 0.5f;
    const float halfHeight = ViewSize.y / Zoom * 0.5f;
    const RectF bounds(WorldRect.left - ClampMargins.left, WorldRect.top - ClampMargins.top,
                       WorldRect.right + ClampMargins.right, WorldRect.bottom + ClampMargins.bottom);
    bool moved = false;
    const float left = ViewOffset.x + ViewCenter.x - halfWidth;
    // Left and top are pushed in first, and right and bottom afterwards. For a view wider than the
    // bounds, the right edge therefore ends on the bounds.
    if (left < bounds.left) {
        ViewOffset.x += bounds.left - left;
        moved = true;
    }
    const float right = ViewOffset.x + ViewCenter.x + halfWidth;
    if (right > bounds.right) {
        ViewOffset.x -= right - bounds.right;
        moved = true;
    }
    const float top = ViewOffset.y + ViewCenter.y - halfHeight;
    if (top < bounds.top) {
        ViewOffset.y += bounds.top - top;
        moved = true;
    }
    const float bottom = ViewOffset.y + ViewCenter.y + halfHeight;
    if (bottom > bounds.bottom) {
        ViewOffset.y -= bottom - bounds.bottom;
        moved = true;
    }
    FireEvent(&WorldViewEventSink::ViewChanged, *this);
    return !moved;
}

} // namespace vux
