#pragma once
// Rectangles with exclusive right and bottom edges.

#include <algorithm>

namespace vux {

template <class T>
struct RectT {
    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;

    constexpr RectT() = default;
    constexpr RectT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    constexpr T Width() const { return right - left; }
    constexpr T Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

    constexpr bool Contains(T x, T y) const { return left <= x && x < right && top <= y && y < bottom; }

    // The overlap of a and b into `result` (when given). Rectangles that only
    // touch do not overlap; without an overlap `result` is zeroed.
    static constexpr bool Intersect(const RectT& a, const RectT& b, RectT* result = nullptr) {
        const RectT overlap(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                            std::min(a.bottom, b.bottom));
        const bool overlaps = overlap.left < overlap.right && overlap.top < overlap.bottom;
        if (result) *result = overlaps ? overlap : RectT();
        return overlaps;
    }

    // Grows this rectangle to cover `other` as well.
    constexpr void Union(const RectT& other) {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }

    constexpr void Offset(T dx, T dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }

    friend constexpr bool operator==(const RectT&, const RectT&) = default;
};

using RectF = RectT<float>;
using RectI = RectT<int>;

// The largest rectangle of aspect a:b centred in `area`.
inline RectF FitAspectRect(const RectF& area, double a, double b) {
    const double width = area.Width();
    const double height = area.Height();
    const double scale = std::min(width / a, height / b);
    const double fitWidth = a * scale;
    const double fitHeight = b * scale;
    const double left = area.left + (width - fitWidth) / 2.0;
    const double top = area.top + (height - fitHeight) / 2.0;
    return RectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + fitWidth),
                 static_cast<float>(top + fitHeight));
}

} // namespace vux
