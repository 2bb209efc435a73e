// Where a building may stand without a city view: the decade's ground and the buildings' footprints
#include "model/testing/simulation/PlacementOracle.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfo.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundElement.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"

namespace CityCore::sim {

namespace {

// Maps a ground element's type name to a cell kind, with None for any unknown name. The enum order
// matters: GroundReader keeps the larger kind on a cell, so None < Water < Beach < Land < Street <
// Plants < Landmark decides which tile wins where tiles overlap.
CellKind KindOfType(const std::wstring& type) {
    if (type == GroundElementType::kWater) return CellKind::Water;
    if (type == GroundElementType::kBeach) return CellKind::Beach;
    if (type == GroundElementType::kLand) return CellKind::Land;
    if (type == GroundElementType::kStreet) return CellKind::Street;
    if (type == GroundElementType::kPlants) return CellKind::Plants;
    if (type == GroundElementType::kDecadeBuildings) return CellKind::Landmark;
    return CellKind::None;
}

// Later kinds cover earlier ones on a cell: a street or a grove on grass.
class GroundReader : public GroundTileOperation {
public:
    explicit GroundReader(std::map<std::pair<int, int>, CellKind>& ground) : m_ground(ground) {}

    // Marks every cell of the element's Width by Height rectangle, starting at the tile's X and Y.
    // A cell first reached through the map's operator[] starts as None, the lowest kind. Taking
    // the max means that for a street over grass the cell ends as Street whichever tile is visited
    // first.
    bool Apply(GroundTile* tile) override {
        const CellKind kind = KindOfType(tile->element->GetTypeName());
        for (int i = tile->X; i < tile->X + tile->element->Width; ++i)
            for (int j = tile->Y; j < tile->Y + tile->element->Height; ++j) {
                CellKind& cell = m_ground[{i, j}];
                cell = std::max(cell, kind);
            }
        return true;
    }

private:
    // A reference to the caller's map, so the reader must not outlive that map.
    std::map<std::pair<int, int>, CellKind>& m_ground;
};

// Halves go up, also below zero, as the city screen rounds the work spot.
int RoundHalfUp(float value) { return static_cast<int>(std::floor(value + 0.5f)); }

// The gap between two half-open rectangles, in the larger of the two axes. Touching or overlapping
// rectangles give 0. For example, columns [0,2) and [5,7) give dx = 5 - 2 = 3.
int RectDistance(const vux::RectI& a, const vux::RectI& b) {
    const int dx = std::max({0, b.left - a.right, a.left - b.right});
    const int dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return std::max(dx, dy);
}

} // namespace

// Collects the visible tiles into a sparse map first, because the box of the dense grid is only
// known once every tile has been seen. The bounds are reset before the empty check. With no tiles,
// m_cells stays empty, CellIndex then returns -1 everywhere and every cell reads as None. m_decade
// is set even in that case.
void PlacementOracle::ReadGround(int decade) {
    m_decade = decade;
    std::map<std::pair<int, int>, CellKind> ground;
    GroundReader reader(ground);
    m_city.GetGroundMap()->GetDecadeView(decade)->ForEachVisibleTile(reader);
    m_cells.clear();
    m_minI = m_minJ = INT_MAX;
    m_maxI = m_maxJ = INT_MIN;
    if (ground.empty()) return;
    for (const auto& [cell, kind] : ground) {
        m_minI = std::min(m_minI, cell.first);
        m_maxI = std::max(m_maxI, cell.first);
        m_minJ = std::min(m_minJ, cell.second);
        m_maxJ = std::max(m_maxJ, cell.second);
    }
    // The product is taken in size_t so that a wide box cannot overflow int. Cells in the box that
    // no tile covers stay None.
    m_cells.assign(static_cast<std::size_t>(m_maxI - m_minI + 1) * static_cast<std::size_t>(m_maxJ - m_minJ + 1),
                   CellKind::None);
    for (const auto& [cell, kind] : ground)
        m_cells[static_cast<std::size_t>(CellIndex(cell.first, cell.second))] = kind;
}

// A cell outside the box reads as None, so no type can be placed there.
CellKind PlacementOracle::GetKind(IntPair cell) const {
    const std::ptrdiff_t index = CellIndex(cell.first, cell.second);
    return index < 0 ? CellKind::None : m_cells[static_cast<std::size_t>(index)];
}

// The work spot is the plot's first corner shifted by the rounded Build offset. Its row must be
// street from the leftmost to the rightmost of the footprint's columns and the spot's column.
// Example: cell (10,5), width 3 and Build (-0.5,-1) give a spot of (10,4), since -0.5 rounds up to
// 0, so columns 10 to 12 of row 4 must be Street. A Build.x of 4 would stretch the row to column
// 14.
bool PlacementOracle::HasStreetInFront(const BuildingInfo& type, IntPair cell) const {
    const int siteI = cell.first + RoundHalfUp(type.build.Build.x);
    const int siteJ = cell.second + RoundHalfUp(type.build.Build.y);
    const int left = std::min(cell.first, siteI);
    const int right = std::max(cell.first + type.BuildingSizeX, siteI + 1);
    for (int i = left; i < right; ++i)
        if (GetKind({i, siteJ}) != CellKind::Street) return false;
    return true;
}

// Checks are made in order from cheapest to dearest: street row, excluded plots, ground, then
// overlap with each building. The overlap test uses strict comparisons on half-open footprints, so
// a building that only touches the plot does not block it. The reservation is not looked at here;
// only FreePlots honours it.
bool PlacementOracle::IsFree(const BuildingInfo& type, IntPair cell) const {
    if (m_streetInFront && !HasStreetInFront(type, cell)) return false;
    if (m_excluded.count({type.InternalName, {cell.first, cell.second}}) > 0) return false;
    for (int i = 0; i < type.BuildingSizeX; ++i)
        for (int j = 0; j < type.BuildingSizeY; ++j) {
            const CellKind kind = GetKind({cell.first + i, cell.second + j});
            const bool ok = (kind == CellKind::Land && type.build.CanBuildOnLand) ||
                            (kind == CellKind::Beach && type.build.CanBuildOnBeach);
            if (!ok) return false;
        }
    const vux::RectI footprint(cell.first, cell.second, cell.first + type.BuildingSizeX,
                               cell.second + type.BuildingSizeY);
    for (const auto& building : m_city.GetCityModel()->GetBuildings()->GetItems()) {
        const vux::RectI other = building->GetFootprint();
        if (footprint.left < other.right && other.left < footprint.right && footprint.top < other.bottom &&
            other.top < footprint.bottom)
            return false;
    }
    return true;
}

std::vector<IntPair> PlacementOracle::FreePlots(const BuildingInfo& type) const {
    // One pass over the buildings, then each candidate looks at its cells only. Taken cells are asked for
    // only on land or beach, so those outside the ground's box need no mark.
    std::vector<char> takenCells(m_cells.size(), 0);
    // Marks the cells of a rectangle that lie inside the ground's box. Cells outside it read as
    // None, so no plot can use them anyway.
    auto take = [&](const vux::RectI& r) {
        for (int i = r.left; i < r.right; ++i)
            for (int j = r.top; j < r.bottom; ++j)
                if (const std::ptrdiff_t index = CellIndex(i, j); index >= 0)
                    takenCells[static_cast<std::size_t>(index)] = 1;
    };
    for (const auto& building : m_city.GetCityModel()->GetBuildings()->GetItems()) take(building->GetFootprint());
    // The reservation blocks every type except the one it is held for, which is compared by
    // address.
    if (&type != m_reservedFor) take(m_reserved);
    auto taken = [&](int i, int j) {
        const std::ptrdiff_t index = CellIndex(i, j);
        return index >= 0 && takenCells[static_cast<std::size_t>(index)] != 0;
    };
    // The same rules as IsFree, except that occupancy comes from the pre-marked cells, which also
    // include the reservation.
    auto fits = [&](int i0, int j0) {
        if (m_streetInFront && !HasStreetInFront(type, {i0, j0})) return false;
        if (m_excluded.count({type.InternalName, {i0, j0}}) > 0) return false;
        for (int i = i0; i < i0 + type.BuildingSizeX; ++i)
            for (int j = j0; j < j0 + type.BuildingSizeY; ++j) {
                const CellKind kind = GetKind({i, j});
                const bool ground = (kind == CellKind::Land && type.build.CanBuildOnLand) ||
                                    (kind == CellKind::Beach && type.build.CanBuildOnBeach);
                if (!ground || taken(i, j)) return false;
            }
        return true;
    };
    // Tight packing keeps the free ground in one piece for large types: plots
    // with more blocked cells around them come first, then those whose work
    // spot is a street, then by j and i.
    struct Plot {
        IntPair cell;
        // How many cells of the ring just outside the footprint, corners excluded, are blocked.
        // The ring has 2*SizeX + 2*SizeY cells.
        int blocked;
        // Whether the cell directly above the first corner is street.
        bool byStreet;
    };
    // A cell counts as blocked when it is not land or beach, or when it is taken. This includes
    // cells outside the box, so the map's edges pack like walls.
    auto blocked = [&](int i, int j) {
        const CellKind kind = GetKind({i, j});
        return (kind != CellKind::Land && kind != CellKind::Beach) || taken(i, j);
    };
    std::vector<Plot> plots;
    // Rows are scanned in the outer loop and columns in the inner one, so plots start in j-then-i
    // order. Example: a 2 by 2 plot with street along its top and water along its left gets around
    // = 4.
    for (int j = m_minJ; j <= m_maxJ; ++j)
        for (int i = m_minI; i <= m_maxI; ++i) {
            if (!fits(i, j)) continue;
            int around = 0;
            for (int x = i; x < i + type.BuildingSizeX; ++x)
                around += blocked(x, j - 1) + blocked(x, j + type.BuildingSizeY);
            for (int y = j; y < j + type.BuildingSizeY; ++y)
                around += blocked(i - 1, y) + blocked(i + type.BuildingSizeX, y);
            plots.push_back({{i, j}, around, GetKind({i, j - 1}) == CellKind::Street});
        }
    // The stable sort keeps the scan order within ties. More blocked neighbours come first, then
    // plots with a street above the corner.
    std::stable_sort(plots.begin(), plots.end(), [](const Plot& a, const Plot& b) {
        if (a.blocked != b.blocked) return a.blocked > b.blocked;
        return a.byStreet && !b.byStreet;
    });
    std::vector<IntPair> out;
    out.reserve(plots.size());
    for (const Plot& p : plots) out.push_back(p.cell);
    return out;
}

// Excluding the same plot twice changes nothing, since the exclusions are a set. A reservation
// held by this type that contains the cell is lifted, so the reserved ground does not stay blocked
// for a plot the player cannot use.
void PlacementOracle::ExcludePlot(const BuildingInfo& type, IntPair cell) {
    m_excluded.insert({type.InternalName, {cell.first, cell.second}});
    if (&type == m_reservedFor && m_reserved.Contains(cell.first, cell.second)) Reserve(vux::RectI(), nullptr);
}

// Only one reservation exists at a time, and each call replaces the last one. forType is kept as a
// raw pointer and compared by address, so the type must stay alive while the reservation holds.
void PlacementOracle::Reserve(const vux::RectI& area, const BuildingInfo* forType) {
    m_reserved = area;
    m_reservedFor = forType;
}

// Builds the set of cells covered by every building except the removed one, which is matched by
// address. It then tries every plot origin whose footprint overlaps the removed rectangle.
// Exclusions and the reservation are not checked, and the search stops at the first plot that
// fits.
bool PlacementOracle::FitsAfterRemoving(const BuildingInfo& type, const Building& removed) const {
    std::set<std::pair<int, int>> taken;
    for (const auto& building : m_city.GetCityModel()->GetBuildings()->GetItems()) {
        if (building.Get() == &removed) continue;
        const vux::RectI r = building->GetFootprint();
        for (int i = r.left; i < r.right; ++i)
            for (int j = r.top; j < r.bottom; ++j) taken.insert({i, j});
    }
    const vux::RectI gone = removed.GetFootprint();
    // For a removed span of [4,6) and a width of 3, the origins tried run from i0 = 2 to i0 = 5.
    for (int i0 = gone.left - type.BuildingSizeX + 1; i0 < gone.right; ++i0)
        for (int j0 = gone.top - type.BuildingSizeY + 1; j0 < gone.bottom; ++j0) {
            bool fits = !m_streetInFront || HasStreetInFront(type, {i0, j0});
            for (int i = i0; i < i0 + type.BuildingSizeX && fits; ++i)
                for (int j = j0; j < j0 + type.BuildingSizeY && fits; ++j) {
                    const CellKind kind = GetKind({i, j});
                    fits = ((kind == CellKind::Land && type.build.CanBuildOnLand) ||
                            (kind == CellKind::Beach && type.build.CanBuildOnBeach)) &&
                           !taken.count({i, j});
                }
            if (fits) return true;
        }
    return false;
}

// Without the street rule, the cost is the footprint's area. With the rule, it is the width of the
// street row that HasStreetInFront requires. Example: width 3 and a spot at column -1 give
// max(3,0) - (-1) = 4. Build.y plays no part.
int PlacementOracle::GroundCost(const BuildingInfo& type) const {
    if (!m_streetInFront) return type.BuildingSizeX * type.BuildingSizeY;
    const int siteI = RoundHalfUp(type.build.Build.x);
    return std::max(type.BuildingSizeX, siteI + 1) - std::min(0, siteI);
}

// Buildings are matched by type id against the names. Adjacent or overlapping footprints give 0.
// An empty list, or no match, leaves the result at INT_MAX.
int PlacementOracle::DistanceToNearest(const BuildingInfo& type, IntPair cell,
                                       const std::vector<std::wstring>& names) const {
    const vux::RectI footprint(cell.first, cell.second, cell.first + type.BuildingSizeX,
                               cell.second + type.BuildingSizeY);
    int best = INT_MAX;
    for (const auto& building : m_city.GetCityModel()->GetBuildings()->GetItems())
        if (std::find(names.begin(), names.end(), building->GetTypeId()) != names.end())
            best = std::min(best, RectDistance(footprint, building->GetFootprint()));
    return best;
}

} // namespace CityCore::sim
