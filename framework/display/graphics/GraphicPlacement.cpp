// Placement arithmetic: anchors, centre, translation and whole-pixel snapping.

#include "display/graphics/GraphicPlacement.h"

#include <cmath>

namespace vux {

float GetRectAnchor(const RectF& rect, std::int32_t anchor) {
    switch (anchor) {
    case AnchorLeft:
        return rect.left;
    case AnchorTop:
        return rect.top;
    case AnchorRight:
        return rect.right;
    case AnchorBottom:
        return rect.bottom;
    case AnchorHorizontalCenter:
        // Centres are floored: left 0 and right 5 give 2, and left -5 and right 0 give -3.
        return std::floor((rect.left + rect.right) * 0.5f);
    case AnchorVerticalCenter:
        return std::floor((rect.top + rect.bottom) * 0.5f);
    default:
        return 0.0f;
    }
}

void PositionCensor::AdjustByRect(const RectF& rect, std::int32_t horizontalAnchor, std::int32_t verticalAnchor,
                                  Vec2F& point) {
    // When only one code is 0, that axis still goes through GetRectAnchor and gets 0 added through
    // the default case.
    if (horizontalAnchor == 0 && verticalAnchor == 0) return;
    point.x += GetRectAnchor(rect, horizontalAnchor);
    point.y += GetRectAnchor(rect, verticalAnchor);
}

Vec2F GraphicPlacement::GetAnchoredPosition() const {
    Vec2F point = Position;
    // The censor adds the parent's anchored coordinates first. Translation is added afterwards, so
    // it shifts the point the same way whatever the anchors are.
    if (ParentCensor) ParentCensor->AdjustPosition(HorizontalAnchor, VerticalAnchor, point);
    point.x += Translation.x;
    point.y += Translation.y;
    return point;
}

Vec2F GraphicPlacement::TopLeftFrom(Vec2F origin, float width, float height) const {
    // Example: origin (100, 50), Center (0.5, 0.5) and size 30 × 20 give the corner (85, 40).
    Vec2F corner(origin.x - Center.x * width, origin.y - Center.y * height);
    if (MaintainIntegerPosition) {
        // Halves go up, also below zero: -2.5 becomes -2.
        corner.x = std::floor(corner.x + 0.5f);
        corner.y = std::floor(corner.y + 0.5f);
    }
    return corner;
}

Vec2F GraphicPlacement::GetTopLeft(float width, float height, bool resolved) const {
    return TopLeftFrom(resolved ? GetAnchoredPosition() : Position, width, height);
}

RectF GraphicPlacement::GetRect(float width, float height, bool resolved) const {
    const Vec2F corner = GetTopLeft(width, height, resolved);
    return RectF(corner.x, corner.y, corner.x + width, corner.y + height);
}

void GraphicPlacement::GetTopLeftAndAnchor(float width, float height, Vec2F& anchor, Vec2F& topLeft) const {
    anchor = GetAnchoredPosition();
    // Both outputs come from one call to GetAnchoredPosition, so the anchor and the corner always
    // agree.
    topLeft = TopLeftFrom(anchor, width, height);
}

} // namespace vux
