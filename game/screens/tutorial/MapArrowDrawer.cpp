// Tidewell::MapArrowDrawer: drawing a tutorial arrow on the city map.
#include "game/screens/tutorial/MapArrowDrawer.h"

#include <utility>

namespace Tidewell {

MapArrowDrawer::MapArrowDrawer(CityCore::MapDrawingContext* context, TutorArrow arrow)
    : CityCore::MapItemDrawer(context), m_arrow(std::move(arrow)) {}

void MapArrowDrawer::Draw(bool plain) {
    if (plain) return;
    m_arrow.Draw();
}

} // namespace Tidewell
