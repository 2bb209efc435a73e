#pragma once
// An RGBA colour of four bytes, its ARGB packing and channel-wise modulation

#include <cstdint>

namespace vux {

// Four bytes: red, green, blue, alpha (255 opaque).
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color() = default;
    constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}

    // 0xAARRGGBB, the order of the renderers' vertex colours.
    constexpr std::uint32_t ToArgb() const {
        return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    }
    static constexpr Color FromArgb(std::uint32_t argb) {
        return Color(std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), std::uint8_t(argb >> 24));
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Channel by channel: first × second / 255, truncated.
constexpr Color ModulateColor(const Color& x, const Color& y) {
    return Color(std::uint8_t(x.r * y.r / 255), std::uint8_t(x.g * y.g / 255), std::uint8_t(x.b * y.b / 255),
                 std::uint8_t(x.a * y.a / 255));
}

constexpr bool ColorEquals(const Color& x, const Color& y) { return x == y; }

} // namespace vux
