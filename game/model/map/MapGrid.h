#pragma once
// Geometry of the isometric city map: cells of the game grid to points of the
// ground map image and back. A plain value, copied whole.

#include <cstdint>

#include "core/Rect.h"
#include "model/base/ValueTypes.h"

namespace vux {
class XmlNode;
}

namespace CityCore {

struct CellPos {
    std::int32_t i = 0;
    std::int32_t j = 0;
    bool operator==(const CellPos&) const = default;
};

struct MapPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const MapPoint&) const = default;
};

class MapGrid {
public:
    MapGrid();
    explicit MapGrid(vux::XmlNode& node);

    // Reads and checks the six keys; the first bad one throws the node's
    // missing-child error, leaving the grid partly read.
    void Read(vux::XmlNode& node);
    void UpdateAxes();

    CellPos PointToCell(float x, float y) const;
    // The same cell position before the floor: the fraction tells where in the cell the point lies.
    FloatPair PointToCellFraction(float x, float y) const;
    CellPos PointToCell(const MapPoint& point) const { return PointToCell(point.x, point.y); }
    MapPoint CellToPoint(double u, double v) const;
    vux::RectT<int> RectToCellRect(const vux::RectT<float>& rect) const;
    vux::RectT<int> GetMapCellRect() const;

    std::int32_t MapWidth = 0;
    std::int32_t MapHeight = 0;
    double LengthA = 1.0;
    double LengthB = 1.0;
    std::int32_t GridPointAX = 1;
    std::int32_t GridPointAY = 0;
    std::int32_t GridPointBX = 0;
    std::int32_t GridPointBY = 1;
    double UnitAY = 0.0;
    double UnitBX = 0.0;
    double UnitAX = 1.0;
    double UnitBY = 1.0;
};

} // namespace CityCore
