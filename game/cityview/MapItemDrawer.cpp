// The default visibility test of a map item drawer.
#include "game/cityview/MapItemDrawer.h"

namespace CityCore {

bool MapItemDrawer::Intersects(const vux::RectI& visibleCells, const vux::RectF& /*visibleWorld*/) {
    vux::RectI bounds;
    GetBounds(bounds);
    return vux::RectI::Intersect(bounds, visibleCells);
}

} // namespace CityCore
