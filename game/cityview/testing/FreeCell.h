#pragma once
// A cell where the city screen's build marker may place a type, for tests that build through the screen.

#include "model/map/MapGrid.h"

namespace CityCore {
class BuildingInfo;
} // namespace CityCore

namespace Tidewell {
class CityScreen;
} // namespace Tidewell

namespace Tidewell::test {

// The `skip`-th cell, counting outward from the view's middle, where the marker may place the type; (-1000, -1000)
// when there is none within 12 cells. The marker is ended again either way.
CityCore::CellPos FreeCell(CityScreen& screen, const CityCore::BuildingInfo& type, int skip = 0);

} // namespace Tidewell::test
