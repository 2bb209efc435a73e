#pragma once
// vux::WorldView: the visible part of a world rectangle, kept inside the world.

#include "core/EventSource.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "display/image/WorldProjectionEventSinks.h"

namespace vux {

class WorldView : public virtual RefCounter, public EventSourceT<WorldViewEventSink> {
public:
    explicit WorldView(const RectF& worldRect);

    // ViewSize / Zoom around ViewCenter + ViewOffset; with IntegerPositions
    // only the top-left corner is snapped, the size stays fractional.
    RectF GetVisibleRect() const;
    // Shows exactly `rect` (zoom 1, no offset), then clamps.
    void SetVisibleRect(const RectF& rect);
    // The whole world at zoom 1; notifies.
    void Reset();
    // Zooms so the view fits the world and is at least MinViewFraction of its
    // width, then ClampOffset. True when nothing had to change.
    bool Clamp();
    // Moves the offset so the view lies inside the world widened by
    // ClampMargins (right and bottom edges win when the view is larger).
    // Always notifies; true when nothing moved.
    bool ClampOffset();

    // Writers of these fields call Clamp, ClampOffset or Reset afterwards:
    // writing them does not notify.
    RectF WorldRect;
    Vec2F ViewSize;
    Vec2F ViewCenter;
    Vec2F ViewOffset;
    float Zoom = 1.0f;
    float MinViewFraction = 0.05f;
    bool IntegerPositions = true;
    // How far ClampOffset lets the view pass each edge of the world (left,
    // top, right, bottom; world units, none by default): room to bring the
    // world's edges out from under whatever covers the view's edges.
    RectF ClampMargins;
};

} // namespace vux
