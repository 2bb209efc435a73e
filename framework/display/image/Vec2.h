#pragma once
// A pair of floats: points, sizes, offsets and factors of the display code.

namespace vux {

struct Vec2F {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2F() = default;
    constexpr Vec2F(float px, float py) : x(px), y(py) {}

    friend constexpr bool operator==(const Vec2F&, const Vec2F&) = default;
};

} // namespace vux
