#pragma once
// Where a building may stand, for players without a city view: the ground of
// the current decade (land, beach, streets, plants, landmark sites) and the
// footprints of the city's buildings. A footprint is free when every cell is
// land (or beach for a beach type, and not land for a beach-only one) and no
// building covers it; with the city screen's rule on, the row in front must
// be street as well.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Rect.h"
#include "model/base/ValueTypes.h"

namespace CityCore {
class Building;
class BuildingInfo;
class PlayCity;
} // namespace CityCore

namespace CityCore::sim {

enum class CellKind { None, Water, Beach, Land, Street, Plants, Landmark };

class PlacementOracle {
public:
    explicit PlacementOracle(PlayCity& city) : m_city(city) {}

    // Reads the ground of the decade; call again when the decade changes.
    void ReadGround(int decade);
    int GetDecade() const { return m_decade; }

    CellKind GetKind(IntPair cell) const;
    // The city screen's rule, off by default: a building stands only with
    // street on every cell of the row of its work spot, across the footprint
    // and the spot. Players whose orders go through the screen need it.
    void SetStreetInFrontRequired(bool required) { m_streetInFront = required; }
    bool IsStreetInFrontRequired() const { return m_streetInFront; }
    bool HasStreetInFront(const BuildingInfo& type, IntPair cell) const;
    bool IsFree(const BuildingInfo& type, IntPair cell) const;
    // Every cell where the type fits, in a fixed order: the most tightly
    // packed first, then those whose work spot (the cell before the first
    // corner) is a street, then by j and i.
    std::vector<IntPair> FreePlots(const BuildingInfo& type) const;
    // A plot a player cannot reach (its point lies under a panel of the screen): the type is never offered
    // there again, and a reservation of that plot for the type is lifted.
    void ExcludePlot(const BuildingInfo& type, IntPair cell);
    // Keeps a rectangle (left, top, right, bottom; cells) free for one type
    // while the player clears it; an empty rectangle lifts the reservation.
    void Reserve(const vux::RectI& area, const BuildingInfo* forType);
    const vux::RectI& GetReserved() const { return m_reserved; }
    // Whether the type would fit somewhere over the building's footprint once
    // that building is gone (with the city screen's rule, on a plot with a
    // street in front).
    bool FitsAfterRemoving(const BuildingInfo& type, const Building& removed) const;
    // The ground a building of the type uses up: its cells; with the city
    // screen's rule, the cells of street front it takes, since no building
    // can stand in the ground behind it.
    int GroundCost(const BuildingInfo& type) const;
    // The footprint distance from a plot of the type to the nearest building
    // of one of the named types (a large number when there is none).
    int DistanceToNearest(const BuildingInfo& type, IntPair cell, const std::vector<std::wstring>& names) const;

private:
    PlayCity& m_city;
    int m_decade = 0;
    // The ground's bounding box, cell by cell (row by row in j), with None
    // where no tile lies: players ask for thousands of cells a look.
    std::vector<CellKind> m_cells;
    int m_minI = 0, m_maxI = 0, m_minJ = 0, m_maxJ = 0;
    // The index of a cell in m_cells; -1 outside the box.
    std::ptrdiff_t CellIndex(int i, int j) const {
        if (m_cells.empty() || i < m_minI || i > m_maxI || j < m_minJ || j > m_maxJ) return -1;
        return static_cast<std::ptrdiff_t>(j - m_minJ) * (m_maxI - m_minI + 1) + (i - m_minI);
    }
    bool m_streetInFront = false;
    std::set<std::pair<std::wstring, std::pair<int, int>>> m_excluded;
    vux::RectI m_reserved;
    const BuildingInfo* m_reservedFor = nullptr;
};

} // namespace CityCore::sim
