#pragma once
// When something was drawn: frame, pass and order, compared in that order.

#include <compare>
#include <cstdint>

namespace vux {

// The renderer's counters at the moment a graphic was drawn. Whatever was
// drawn later compares greater, so the greatest stamp under the mouse is the
// topmost thing there.
struct DrawStamp {
    std::int32_t Frame = 0;
    std::int32_t Pass = 0;
    std::int32_t Order = 0;

    // The stamp of a graphic that has never been drawn.
    static constexpr DrawStamp NeverDrawn() { return DrawStamp{-1, 0, 0}; }

    friend constexpr auto operator<=>(const DrawStamp&, const DrawStamp&) = default;
    friend constexpr bool operator==(const DrawStamp&, const DrawStamp&) = default;
};

} // namespace vux
