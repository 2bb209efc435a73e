#pragma once
// Tidewell::MapArrowDrawer: one tutorial arrow on the city map, in the map's topmost layer.

#include "core/Rect.h"
#include "game/cityview/MapItemDrawer.h"
#include "game/screens/tutorial/TutorArrow.h"

namespace Tidewell {

// The arrows screen moves the arrow; this drawer only shows it where it stands, in world coordinates.
class MapArrowDrawer : public CityCore::MapItemDrawer {
public:
    MapArrowDrawer(CityCore::MapDrawingContext* context, TutorArrow arrow);

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::TutorialArrows; }
    // No cells: the layer is never hit-tested and keeps insertion order.
    void GetBounds(vux::RectI& bounds) override { bounds = vux::RectI(0, 0, 0, 0); }
    void Update(bool& /*finished*/) override {}
    bool Intersects(const vux::RectI& /*visibleCells*/, const vux::RectF& /*visibleWorld*/) override { return true; }
    // Nothing in the plain picture of the city.
    void Draw(bool plain) override;

    const TutorArrow& GetArrow() const { return m_arrow; }
    // Lets go of the pictures, which must not outlive the screen that made them; the drawer then draws nothing.
    void ReleaseArrow() { m_arrow = TutorArrow(); }

private:
    TutorArrow m_arrow;
};

} // namespace Tidewell
