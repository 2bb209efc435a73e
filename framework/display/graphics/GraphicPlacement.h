#pragma once
// GraphicPlacement: where a graphic stands relative to its parent; anchor codes and the parent's censor.

#include <cstdint>

#include "core/Rect.h"
#include "display/image/Vec2.h"

namespace vux {

// Which coordinate of the parent's rectangle a position is measured from.
// Horizontal anchors are meant to be None, Left, Right or HorizontalCenter,
// vertical ones None, Top, Bottom or VerticalCenter; nothing checks it.
enum PlacementAnchor : std::int32_t {
    AnchorNone = 0,
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 3,
    AnchorBottom = 4,
    AnchorHorizontalCenter = 5,
    AnchorVerticalCenter = 6,
};

// The coordinate of `rect` an anchor code names; 0 for None and unknown codes.
float GetRectAnchor(const RectF& rect, std::int32_t anchor);

// The parent side of a placement: adds its rectangle's anchored coordinates to a point.
class PositionCensor {
public:
    virtual ~PositionCensor() = default;
    virtual void AdjustPosition(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, Vec2F& point) = 0;

protected:
    // The shared body of every censor: nothing when both codes are 0.
    static void AdjustByRect(const RectF& rect, std::int32_t horizontalAnchor, std::int32_t verticalAnchor,
                             Vec2F& point);
};

struct GraphicPlacement {
    bool MaintainIntegerPosition = true;
    std::int32_t HorizontalAnchor = AnchorNone;
    std::int32_t VerticalAnchor = AnchorNone;
    // The point of the graphic's own box placed at the anchored position, as
    // a fraction of its size.
    Vec2F Center;
    Vec2F Translation;
    Vec2F Position;
    // Not counted: the parent outlives the child.
    PositionCensor* ParentCensor = nullptr;

    // Position, anchored on the parent, plus Translation.
    Vec2F GetAnchoredPosition() const;
    // The box's top-left corner; without `resolved` neither anchors nor
    // Translation take part. Only the corner is snapped, never the size.
    Vec2F GetTopLeft(float width, float height, bool resolved) const;
    RectF GetRect(float width, float height, bool resolved) const;
    // The anchored position and the resolved top-left computed from it.
    void GetTopLeftAndAnchor(float width, float height, Vec2F& anchor, Vec2F& topLeft) const;

private:
    Vec2F TopLeftFrom(Vec2F origin, float width, float height) const;
};

} // namespace vux
