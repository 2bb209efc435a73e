#pragma once
// TextureOptions: the option bits of texture creation and of the graphic cache's keys.

#include <cstdint>

namespace vux {

enum TextureOptions : std::int32_t {
    TextureOptionsNone = 0,
    // Reduced or compressed device formats; page sides multiples of 4.
    UseCompression = 1,
    // Frames are used whole, not trimmed of transparent borders.
    LeaveBlankAreas = 2,
};

} // namespace vux
