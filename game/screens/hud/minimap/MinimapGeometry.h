#pragma once
// The minimap's arithmetic: the world-to-minimap mapping, the view marker's shape and the click-or-drag threshold.

#include "core/Rect.h"
#include "display/image/Vec2.h"
#include "display/window/MouseOverInfo.h"

namespace Tidewell {

// A world point linearly into the minimap rectangle: the world rectangle's
// corners land on the minimap rectangle's corners. A world rectangle without
// width or height maps onto the minimap's left or top edge.
vux::Vec2F MapWorldToMinimap(const vux::RectF& world, const vux::RectF& minimap, vux::Vec2F point);

// The view marker's "Center" and scale for a picture of `frameSize` pixels
// that carries a shadow of `shadow` pixels along its right and bottom edge:
// the picture without its shadow covers exactly `viewSize`, centred on the
// marker's position.
struct MarkerShape {
    vux::Vec2F Center;
    vux::Vec2F Scale;
};
MarkerShape ComputeMarkerShape(vux::Vec2F viewSize, vux::Vec2F frameSize, vux::Vec2F shadow);

// The size of the city view's visible part on the minimap: the screen's size
// as a share of the world's, times the minimap's size.
vux::Vec2F ViewSizeOnMinimap(const vux::RectF& screen, const vux::RectF& world, const vux::RectF& minimap);

// The centre of the view's marker: the view's own centre, moved back as far as it passes an edge of the world, so
// that a view scrolled past the map's edge (out from under the panels) keeps its marker on the picture. An axis on
// which the view is as large as the world or larger keeps its centre.
vux::Vec2F MarkerCentreInWorld(const vux::RectF& view, const vux::RectF& world);

// Whether the mouse has gone far enough from where it was pressed to be a
// drag rather than a click: three whole pixels or more on either axis.
bool MovedBeyondClick(const vux::MousePoint& press, const vux::MousePoint& now);

} // namespace Tidewell
