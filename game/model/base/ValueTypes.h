#pragma once
// The model's small value types: pairs of cells or positions and areas of cells.

namespace CityCore {

struct IntPair {
    int first = 0;
    int second = 0;
    bool operator==(const IntPair&) const = default;
};

struct FloatPair {
    float first = 0.0f;
    float second = 0.0f;
    bool operator==(const FloatPair&) const = default;
};

// Cells covered by something on the map; saved in the order left, right, top,
// bottom.
struct CellArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CellArea&) const = default;
};

} // namespace CityCore
