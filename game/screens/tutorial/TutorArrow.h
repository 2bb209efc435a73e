#pragma once
// Tidewell::TutorArrow: one tutorial arrow (its picture and, for a click arrow, the mouse), its kinds and directions.

#include <compare>
#include <string_view>

#include "core/RefCounter.h"
#include "screens/tobjects/TImage.h"

namespace Tidewell {

enum class ArrowKind : int {
    Plain = 0,
    // Shows a mouse beside the arrow.
    Click = 1,
};

// Where an arrow points; the codes are those of the lessons' "Direction".
enum class ArrowDirection : int {
    North = 0,
    NorthEast = 1,
    East = 2,
    SouthEast = 3,
    South = 4,
    SouthWest = 5,
    West = 6,
    NorthWest = 7,
};

inline constexpr ArrowDirection kArrowDirections[] = {
    ArrowDirection::North, ArrowDirection::NorthEast, ArrowDirection::East, ArrowDirection::SouthEast,
    ArrowDirection::South, ArrowDirection::SouthWest, ArrowDirection::West, ArrowDirection::NorthWest};

// "north" … "northwest", exact and case-sensitive; anything else, the empty text included, points east.
ArrowDirection ParseArrowDirection(std::wstring_view text);

// Which sample an arrow is cloned from.
struct ArrowKey {
    ArrowKind kind = ArrowKind::Plain;
    ArrowDirection direction = ArrowDirection::East;

    auto operator<=>(const ArrowKey&) const = default;
};

// Copies share the pictures. The pictures belong to the arrows screen that cloned them and must not outlive it.
struct TutorArrow {
    vux::RefCounterPtr<vux::TImage> arrow;
    // Empty for a plain arrow.
    vux::RefCounterPtr<vux::TImage> mouse;

    // The arrow, then the mouse over it; nothing for an empty arrow.
    void Draw() const;
};

} // namespace Tidewell
