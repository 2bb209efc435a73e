// The ground test of a plot, shared by the build marker and the places the tutorial points at.
#include "game/cityview/BuildPlot.h"

#include <algorithm>
#include <cmath>

#include "game/cityview/PlayCityDrawer.h"

namespace Tidewell {

namespace {

// Rounds halves up by flooring value + 0.5: 1.5 gives 2, -1.5 gives -1 and -0.6 gives -1.
int RoundOffsetToCells(float value) { return static_cast<int>(std::floor(value + 0.5f)); }

// A size of zero or below counts as one cell, as in the build marker.
int FootprintCells(int cells) { return cells > 0 ? cells : 1; }

} // namespace

CityCore::CellPos GetPlotWorkSiteCell(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) {
    // The type's work-site offset is rounded and added to the footprint's top-left cell.
    const CityCore::ActorOffset& offset = type.build.Build;
    return CityCore::CellPos{cell.i + RoundOffsetToCells(offset.x), cell.j + RoundOffsetToCells(offset.y)};
}

vux::RectI GetPlotTestArea(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) {
    // The smallest rectangle holding the footprint and the work-site cell, right and bottom
    // exclusive: for cell (10, 5), a 2 × 2 type and offset (0.4, 2.0), the site is (10, 7) and the
    // area covers columns 10 to 11, rows 5 to 7.
    const CityCore::CellPos site = GetPlotWorkSiteCell(type, cell);
    return vux::RectI(std::min(cell.i, site.i), std::min(cell.j, site.j),
                      std::max(cell.i + FootprintCells(type.BuildingSizeX), site.i + 1),
                      std::max(cell.j + FootprintCells(type.BuildingSizeY), site.j + 1));
}

bool PlotGround::IsBuildable() const {
    return streetInFront && std::all_of(freeCells.begin(), freeCells.end(), [](bool free) { return free; });
}

PlotGround TestPlotGround(const AreaHitTestInfo& hits, const CityCore::BuildingInfo& type,
                          const CityCore::CellPos& cell) {
    PlotGround ground;
    ground.width = FootprintCells(type.BuildingSizeX);
    ground.height = FootprintCells(type.BuildingSizeY);
    // All cells start not free, so a plot without a street reports none free.
    ground.freeCells.assign(static_cast<std::size_t>(ground.width * ground.height), false);
    const vux::RectI area = GetPlotTestArea(type, cell);
    const CityCore::CellPos site = GetPlotWorkSiteCell(type, cell);
    ground.streetInFront = true;
    // The street test spans every column of the test area on the work-site row, stopping at the
    // first that is not street; in the example above, (10, 7) and (11, 7) must both be street.
    for (int column = area.left; column < area.right && ground.streetInFront; ++column)
        ground.streetInFront = hits.GetHit(CityCore::CellPos{column, site.j}).kind == MapHitKind::Street;
    // Without a street to work from, no cell of the plot is any use.
    if (!ground.streetInFront) return ground;

    const CityCore::BuildingBuildInfo& build = type.build;
    for (int j = 0; j < ground.height; ++j) {
        for (int i = 0; i < ground.width; ++i) {
            // A cell is free only when it is land and the type may build on land, or beach and the
            // type may build on beach; any other hit kind is never free.
            const MapHitKind kind = hits.GetHit(CityCore::CellPos{cell.i + i, cell.j + j}).kind;
            ground.freeCells[static_cast<std::size_t>(j * ground.width + i)] =
                (kind == MapHitKind::Land && build.CanBuildOnLand) ||
                (kind == MapHitKind::Beach && build.CanBuildOnBeach);
        }
    }
    return ground;
}

bool IsPlotBuildable(const PlayCityDrawer& drawer, const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) {
    // Asks the drawer for hit info over exactly the plot's test area, as TestPlotGround requires.
    const vux::RefCounterPtr<AreaHitTestInfo> hits = drawer.CreateAreaHitTestInfo(GetPlotTestArea(type, cell));
    return TestPlotGround(*hits, type, cell).IsBuildable();
}

std::optional<CityCore::CellPos> FindBuildablePlotNear(const PlayCityDrawer& drawer, const CityCore::BuildingInfo& type,
                                                       const CityCore::CellPos& cell) {
    if (IsPlotBuildable(drawer, type, cell)) return cell;
    // One hit test of the whole map serves every candidate instead of one query per plot.
    const vux::RefCounterPtr<AreaHitTestInfo> hits = drawer.CreateMapHitTestInfo();
    const vux::RectI& map = hits->GetRect();
    std::optional<CityCore::CellPos> best;
    long long bestDistance = 0;
    for (int row = map.top; row < map.bottom; ++row) {
        for (int column = map.left; column < map.right; ++column) {
            const long long di = column - cell.i;
            const long long dj = row - cell.j;
            // Squared distance in long long; a candidate that is not strictly nearer than the best
            // so far is skipped before its ground test, so a tie keeps the earlier cell row by
            // row.
            const long long distance = di * di + dj * dj;
            if (best && distance >= bestDistance) continue;
            const CityCore::CellPos candidate{column, row};
            if (!TestPlotGround(*hits, type, candidate).IsBuildable()) continue;
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace Tidewell
