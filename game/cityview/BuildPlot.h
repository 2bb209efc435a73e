#pragma once
// Where a building can stand: the ground test the build marker makes of a plot, and the free plot nearest a cell.

#include <optional>
#include <vector>

#include "core/Rect.h"
#include "game/cityview/MapHit.h"
#include "model/content/BuildingInfo.h"
#include "model/map/MapGrid.h"

namespace Tidewell {

class PlayCityDrawer;

// The cell the character builds from when the footprint's top-left is `cell`: the type's work-site offset, rounded
// to whole cells (halves up).
CityCore::CellPos GetPlotWorkSiteCell(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell);

// The cells the test of a plot looks at: the footprint and the work-site cell.
vux::RectI GetPlotTestArea(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell);

// The ground under a plot: whether the work-site row is street all along, and which footprint cells the type may
// take (row by row, width × height).
struct PlotGround {
    bool streetInFront = false;
    int width = 1;
    int height = 1;
    std::vector<bool> freeCells;

    bool IsCellFree(int i, int j) const {
        return freeCells[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)];
    }
    // The building can stand there: a street in front and every footprint cell free.
    bool IsBuildable() const;
};

// `hits` must hold GetPlotTestArea of the plot; cells outside it count as nothing.
PlotGround TestPlotGround(const AreaHitTestInfo& hits, const CityCore::BuildingInfo& type,
                          const CityCore::CellPos& cell);

// The type can stand with its top-left at the cell now, as the build marker would show it there.
bool IsPlotBuildable(const PlayCityDrawer& drawer, const CityCore::BuildingInfo& type, const CityCore::CellPos& cell);

// The cell itself when the type can stand there; else the buildable plot of the map nearest to it (by the distance
// between the cells; of two as near, the first row by row); none when the map has no place for the type.
std::optional<CityCore::CellPos> FindBuildablePlotNear(const PlayCityDrawer& drawer, const CityCore::BuildingInfo& type,
                                                       const CityCore::CellPos& cell);

} // namespace Tidewell
