#pragma once
// Tidewell::MapHit: what occupies a map cell, and Tidewell::AreaHitTestInfo: the hits of every cell of a rectangle.

#include <cstddef>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "model/buildings/Building.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/map/GroundTile.h"
#include "model/map/MapGrid.h"

namespace CityCore {
class MapDrawer;
class MapItemDrawer;
} // namespace CityCore

namespace Tidewell {

enum class MapHitKind : int {
    Empty = 0,
    Land = 1,
    Beach = 2,
    Water = 3,
    Street = 4,
    Plants = 5,
    Building = 6,
    DecadeBuilding = 7,
};

struct MapHit {
    MapHitKind kind = MapHitKind::Empty;
    vux::RefCounterPtr<CityCore::GroundTile> groundTile;
    vux::RefCounterPtr<CityCore::Building> building;
    vux::RefCounterPtr<CityCore::DecadeBuilding> decadeBuilding;
};

// A drawer that stands for something the map's hit tests report (a building,
// a decade building). Ground tiles report their element's kind; every other
// drawer leaves its cells to the drawers below it.
class MapHitSource {
public:
    virtual ~MapHitSource() = default;
    virtual void GetMapHit(MapHit& hit) const = 0;
};

// The hit a drawer gives: its own when it is a hit source or a ground tile, else the empty one.
MapHit GetDrawerMapHit(CityCore::MapItemDrawer& drawer);
// The kind of a ground element type's name ("Land" … "DecadeBuildings").
MapHitKind GetGroundHitKind(const std::wstring& typeName);

class AreaHitTestInfo : public virtual vux::RefCounter {
public:
    // The topmost hit of every cell of the rectangle (right and bottom exclusive).
    AreaHitTestInfo(const CityCore::MapDrawer& mapDrawer, const vux::RectI& cells);
    // The same over the whole map.
    explicit AreaHitTestInfo(const CityCore::MapDrawer& mapDrawer);

    // The cell's record; the empty record outside the rectangle.
    const MapHit& GetHit(const CityCore::CellPos& cell) const;
    const vux::RectI& GetRect() const { return m_rect; }

private:
    void Fill(const CityCore::MapDrawer& mapDrawer);
    std::size_t IndexOf(int column, int row) const;

    vux::RectI m_rect;
    std::vector<MapHit> m_hits;
    MapHit m_empty;
};

} // namespace Tidewell
