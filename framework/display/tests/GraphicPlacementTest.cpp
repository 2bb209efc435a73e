// Graphic placement: anchors, centre, translation, snapping, draw stamps and the movement step.

#include "display/graphics/GraphicPlacement.h"

#include <gtest/gtest.h>

#include "display/graphics/Graphic.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/RecordingRenderer.h"

namespace vux {
namespace {

// Counts its calls and places a point by its fixed rectangle through AdjustByRect.
class RectCensor : public PositionCensor {
public:
    explicit RectCensor(RectF rect) : m_rect(rect) {}
    void AdjustPosition(std::int32_t h, std::int32_t v, Vec2F& point) override {
        ++Calls;
        AdjustByRect(m_rect, h, v, point);
    }
    int Calls = 0;

private:
    RectF m_rect;
};

// A graphic of fixed 5×5 size whose Draw only stamps, so placement and stamps are tested without
// real drawing.
class Box : public Graphic {
public:
    void GetRect(RectF& rect, bool resolved) override { rect = GetPlacement().GetRect(5.0f, 5.0f, resolved); }
    void Draw(Renderer& renderer) { StampDraw(renderer); }
};

// Centres are floored: (10+101)/2 = 55.5 gives 55 and (20+61)/2 = 40.5 gives 40; AnchorNone and
// the unknown codes 7 and -1 give 0.
TEST(GraphicPlacementTest, RectAnchorTable) {
    const RectF rect(10.0f, 20.0f, 101.0f, 61.0f);
    const std::pair<std::int32_t, float> cases[] = {
        {AnchorNone, 0.0f},
        {AnchorLeft, 10.0f},
        {AnchorTop, 20.0f},
        {AnchorRight, 101.0f},
        {AnchorBottom, 61.0f},
        {AnchorHorizontalCenter, 55.0f},
        {AnchorVerticalCenter, 40.0f},
        {7, 0.0f},
        {-1, 0.0f},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(GetRectAnchor(rect, code), expected) << "code " << code;
    // The middle of 0..101 is floored: 50, not 50.5.
    EXPECT_EQ(GetRectAnchor(RectF(0, 0, 101, 101), AnchorHorizontalCenter), 50.0f);
}

TEST(GraphicPlacementTest, TopLeftTable) {
    struct Case {
        Vec2F position;
        Vec2F center;
        Vec2F translation;
        bool integer;
        bool resolved;
        Vec2F expected;
    };
    const Case cases[] = {
        {{10.4f, 7.5f}, {0, 0}, {0, 0}, true, true, {10, 8}},
        {{10.4f, 7.5f}, {0.5f, 0.5f}, {0, 0}, true, true, {8, 5}},
        {{10.4f, 7.5f}, {0, 0}, {0, 0}, false, true, {10.4f, 7.5f}},
        // Halves go up also below zero.
        {{-2.5f, -3.5f}, {0, 0}, {0, 0}, true, true, {-2, -3}},
        {{10, 10}, {1, 1}, {3, 4}, true, true, {8, 9}},
        // Unresolved: no translation either.
        {{10, 10}, {0, 0}, {3, 4}, true, false, {10, 10}},
    };
    // A fresh placement for each case, so no field carries over from the case before.
    for (const Case& c : cases) {
        GraphicPlacement placement;
        placement.Position = c.position;
        placement.Center = c.center;
        placement.Translation = c.translation;
        placement.MaintainIntegerPosition = c.integer;
        EXPECT_EQ(placement.GetTopLeft(5.0f, 5.0f, c.resolved), c.expected)
            << c.position.x << "," << c.position.y << " centre " << c.center.x << " resolved " << c.resolved;
    }
}

TEST(GraphicPlacementTest, ParentAnchorsAndTranslation) {
    // Anchors are read from this rectangle: AnchorRight gives 300, and the vertical centre
    // (200+401)/2 = 300.5 is floored to 300.
    RectCensor parent(RectF(100, 200, 300, 401));
    GraphicPlacement placement;
    placement.ParentCensor = &parent;
    placement.Position = Vec2F(5, 6);
    placement.Translation = Vec2F(1, 2);

    // Both codes 0: the position stays, the translation is still added.
    EXPECT_EQ(placement.GetAnchoredPosition(), Vec2F(6, 8));

    placement.HorizontalAnchor = AnchorRight;
    placement.VerticalAnchor = AnchorVerticalCenter;
    // 300 + 5 + 1 = 306 and 300 + 6 + 2 = 308: the anchor, then the position, then the
    // translation.
    EXPECT_EQ(placement.GetAnchoredPosition(), Vec2F(306, 308));
    // Unresolved, neither the anchors nor the translation apply, which leaves the raw position.
    EXPECT_EQ(placement.GetTopLeft(10, 10, false), Vec2F(5, 6));

    placement.Center = Vec2F(0.5f, 1.0f);
    Vec2F anchor, topLeft;
    placement.GetTopLeftAndAnchor(10, 20, anchor, topLeft);
    EXPECT_EQ(anchor, Vec2F(306, 308));
    // 306 − 0.5×10 = 301 and 308 − 1.0×20 = 288.
    EXPECT_EQ(topLeft, Vec2F(301, 288));
    // The size is not snapped: a fractional size keeps fractional edges.
    EXPECT_EQ(placement.GetRect(10.5f, 20.0f, true), RectF(301, 288, 311.5f, 308));
}

// Each stamp takes the renderer's frame and pass and the next draw counter, 7 giving 8 then 9;
// stamps order by frame, then pass, then counter, and NeverDrawn comes before any real draw.
TEST(GraphicPlacementTest, StampsOrderDrawsAndNeverDrawnLoses) {
    RefCounterPtr<test::NullRenderWindow> window(new test::NullRenderWindow);
    RefCounterPtr<test::RecordingRenderer> renderer(new test::RecordingRenderer(window.Get()));
    RefCounterPtr<Box> first(new Box), second(new Box), never(new Box);
    EXPECT_EQ(never->GetDrawStamp(), DrawStamp::NeverDrawn());

    renderer->FrameNumber = 4;
    renderer->PassNumber = 1;
    renderer->DrawCounter = 7;
    first->Draw(*renderer);
    second->Draw(*renderer);
    EXPECT_EQ(first->GetDrawStamp(), (DrawStamp{4, 1, 8}));
    EXPECT_EQ(second->GetDrawStamp(), (DrawStamp{4, 1, 9}));
    EXPECT_EQ(renderer->DrawCounter, 9);
    EXPECT_LT(first->GetDrawStamp(), second->GetDrawStamp());
    EXPECT_LT(never->GetDrawStamp(), first->GetDrawStamp());
    // A later pass wins over a higher order of an earlier pass.
    EXPECT_LT((DrawStamp{4, 0, 100}), (DrawStamp{4, 1, 1}));
}

// The position moves by the offset times the factor: 1 + 100×0.5 = 51 and 2 − 50×0.5 = −23.
TEST(GraphicPlacementTest, MoveGraphicPositionScalesByFactor) {
    Box box;
    box.GetPlacement().Position = Vec2F(1, 2);
    MoveGraphicPosition(box, 100.0f, -50.0f, 0.5f);
    EXPECT_EQ(box.GetPlacement().Position, Vec2F(51, -23));
}

} // namespace
} // namespace vux
