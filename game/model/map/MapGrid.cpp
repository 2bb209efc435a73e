// Reading the isometric map geometry and converting between cells and map points
#include "model/map/MapGrid.h"

#include <cmath>

#include "core/XmlNode.h"

namespace CityCore {

namespace {

// Defaults lie outside the accepted ranges, so a missing key fails its check.
void ReadCheckedKey(vux::XmlNode& node, const wchar_t* key, int missingValue, int minimum, std::int32_t& field) {
    // For example, a missing GridPointAX reads as 0, below its minimum of 1, and a missing
    // MapWidth reads as -1, below 0.
    const int value = vux::ReadXmlValue<int>(node, key, missingValue);
    if (value < minimum) node.RaiseMissingChild(key);
    field = value;
}

} // namespace

// With the default points (1,0) and (0,1), both lengths are 1 and the unit axes equal the points.
MapGrid::MapGrid() { UpdateAxes(); }

MapGrid::MapGrid(vux::XmlNode& node) {
    // The axes are computed from the defaults first, so the unit fields are set even before Read
    // runs.
    UpdateAxes();
    Read(node);
}

void MapGrid::Read(vux::XmlNode& node) {
    ReadCheckedKey(node, L"MapWidth", -1, 0, MapWidth);
    ReadCheckedKey(node, L"MapHeight", -1, 0, MapHeight);
    // AX and BY must be at least 1, so LengthA and LengthB are at least 1 and UpdateAxes never
    // divides by zero.
    ReadCheckedKey(node, L"GridPointAX", 0, 1, GridPointAX);
    ReadCheckedKey(node, L"GridPointAY", -1, 0, GridPointAY);
    ReadCheckedKey(node, L"GridPointBX", -1, 0, GridPointBX);
    ReadCheckedKey(node, L"GridPointBY", 0, 1, GridPointBY);
    UpdateAxes();
}

void MapGrid::UpdateAxes() {
    const double ax = GridPointAX, ay = GridPointAY, bx = GridPointBX, by = GridPointBY;
    // For example, A = (2,1) gives LengthA ≈ 2.236, UnitAX ≈ 0.894 and UnitAY ≈ 0.447.
    LengthA = std::sqrt(ax * ax + ay * ay);
    LengthB = std::sqrt(bx * bx + by * by);
    UnitAX = ax / LengthA;
    UnitAY = ay / LengthA;
    UnitBX = bx / LengthB;
    UnitBY = by / LengthB;
}

FloatPair MapGrid::PointToCellFraction(float x, float y) const {
    // Extended precision, then single precision: points that sit on a cell
    // edge must land in the same cell on every platform.
    const long double px = x;
    // y is measured from row MapHeight - 1 downward, matching the sign CellToPoint uses for the B
    // axis.
    const long double f = static_cast<long double>(MapHeight - 1) - static_cast<long double>(y);
    const long double uax = UnitAX, uay = UnitAY, ubx = UnitBX, uby = UnitBY;
    const long double d = uax * uby + ubx * uay;
    // A divides by the determinant and by the axis length to give cells. With the identity axes
    // and MapHeight 10, the point (3,5) gives f = 4, a = 3 and b = 4, and CellToPoint(3,4) returns
    // (3,5).
    const long double a = (px * uby - f * ubx) / d / static_cast<long double>(LengthA);
    const long double b = (px * uay + f * uax) / d / static_cast<long double>(LengthB);
    return FloatPair{static_cast<float>(a), static_cast<float>(b)};
}

CellPos MapGrid::PointToCell(float x, float y) const {
    const FloatPair cell = PointToCellFraction(x, y);
    // floor rather than truncation, so a fraction of -0.5 lands in cell -1, not 0.
    return CellPos{static_cast<std::int32_t>(std::floor(cell.first)),
                   static_cast<std::int32_t>(std::floor(cell.second))};
}

MapPoint MapGrid::CellToPoint(double u, double v) const {
    MapPoint point;
    point.x = static_cast<float>(u * GridPointAX + v * GridPointBX);
    point.y = static_cast<float>((MapHeight - 1) + u * GridPointAY - v * GridPointBY);
    return point;
}

vux::RectT<int> MapGrid::RectToCellRect(const vux::RectT<float>& rect) const {
    vux::RectT<int> cells;
    // Each bound is taken from the corner that reaches furthest along its axis; right and bottom
    // add 1 to make them exclusive.
    cells.left = PointToCell(rect.left, rect.top).i;
    cells.top = PointToCell(rect.left, rect.bottom).j;
    cells.right = PointToCell(rect.right, rect.bottom).i + 1;
    cells.bottom = PointToCell(rect.right, rect.top).j + 1;
    return cells;
}

vux::RectT<int> MapGrid::GetMapCellRect() const {
    const float width = static_cast<float>(MapWidth);
    const float height = static_cast<float>(MapHeight);
    vux::RectT<int> cells;
    cells.left = PointToCell(0.0f, 0.0f).i;
    // top is fixed at 0 rather than taken from a corner.
    cells.top = 0;
    cells.right = PointToCell(width, height).i + 1;
    cells.bottom = PointToCell(width, 0.0f).j + 1;
    return cells;
}

} // namespace CityCore
