// Tests of placement value texts: position expressions, pairs, centre fractions, scale factors
#include <gtest/gtest.h>

#include <string>

#include "core/Conversions.h"
#include "screens/tobjects/PositionExpression.h"

namespace vux {
namespace {

// One row: the text, whether it is read for the vertical axis, and the expected anchor code and
// offset.
struct ExpressionCase {
    const wchar_t* text;
    bool isY;
    std::int32_t code;
    float offset;
};

class PositionExpressionTable : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(PositionExpressionTable, ParsesCodeAndOffset) {
    const ExpressionCase& c = GetParam();
    // The 99 sentinels make a case that leaves either output unset fail visibly.
    std::int32_t code = 99;
    float offset = 99.0f;
    ParsePositionExpression(c.isY, c.text, code, offset);
    EXPECT_EQ(code, c.code) << WideToUtf8(c.text);
    EXPECT_FLOAT_EQ(offset, c.offset) << WideToUtf8(c.text);
}

// An empty text gives the axis's default anchor. "right-+5" and "right+-5" both yield -5. A number
// before the word, as in "20 + right", keeps AnchorLeft with 20. "Right" capitalised and "abs"
// give AnchorNone. Words are not checked against the axis: "top" on x gives AnchorTop.
INSTANTIATE_TEST_SUITE_P(
    Expressions, PositionExpressionTable,
    ::testing::Values(
        ExpressionCase{L"", false, AnchorLeft, 0}, ExpressionCase{L"", true, AnchorTop, 0},
        ExpressionCase{L"left.5", false, AnchorLeft, 0.5f}, ExpressionCase{L"bottom", false, AnchorBottom, 0},
        ExpressionCase{L"right-+5", false, AnchorRight, -5}, ExpressionCase{L"right+-5", false, AnchorRight, -5},
        ExpressionCase{L"20 + right", false, AnchorLeft, 20}, ExpressionCase{L"-", false, AnchorLeft, 0},
        ExpressionCase{L"top", false, AnchorTop, 0}, ExpressionCase{L"center", false, AnchorHorizontalCenter, 0},
        ExpressionCase{L"center", true, AnchorVerticalCenter, 0},
        ExpressionCase{L" \tcenter\t +5", true, AnchorVerticalCenter, 5},
        ExpressionCase{L"abs 100", false, AnchorNone, 100}, ExpressionCase{L"Right-20", false, AnchorNone, -20},
        ExpressionCase{L"right-2e1", false, AnchorRight, -20}, ExpressionCase{L"left", true, AnchorLeft, 0},
        ExpressionCase{L"bogus", true, AnchorNone, 0}));

// A position and a centre text, the expected anchored point, and the expected top-left corner.
struct PlacementCase {
    const wchar_t* position;
    const wchar_t* center;
    float anchoredX, anchoredY;
    float topLeftX, topLeftY; // of a 40 × 20 graphic
};

// A parent whose rectangle is (100, 50)-(300, 250).
class RectCensor : public PositionCensor {
public:
    // Every anchor resolves against the fixed rectangle (100, 50)-(300, 250), whatever the real
    // parent.
    void AdjustPosition(std::int32_t h, std::int32_t v, Vec2F& point) override {
        AdjustByRect(RectF(100, 50, 300, 250), h, v, point);
    }
};

class PlacementTable : public ::testing::TestWithParam<PlacementCase> {};

// Position and centre are parsed into one placement, then read back both as an anchored point and
// as a top-left corner for a 40×20 graphic.
TEST_P(PlacementTable, ResolvesOnTheReferenceRectangle) {
    const PlacementCase& c = GetParam();
    RectCensor censor;
    GraphicPlacement placement;
    placement.ParentCensor = &censor;
    ParsePlacementPosition(c.position, placement);
    ParseCenterPair(c.center, placement.Center);
    const Vec2F anchored = placement.GetAnchoredPosition();
    EXPECT_FLOAT_EQ(anchored.x, c.anchoredX) << WideToUtf8(c.position);
    EXPECT_FLOAT_EQ(anchored.y, c.anchoredY) << WideToUtf8(c.position);
    const Vec2F topLeft = placement.GetTopLeft(40, 20, true);
    EXPECT_FLOAT_EQ(topLeft.x, c.topLeftX) << WideToUtf8(c.position);
    EXPECT_FLOAT_EQ(topLeft.y, c.topLeftY) << WideToUtf8(c.position);
}

// Worked numbers: "right-20, bottom-10" gives 300-20 and 250-10. "center" gives (200, 150), and a
// centred graphic starts half its size back at (180, 140). "-5" serves both axes, giving 95, 45.
// "Right-20" is not anchored, so x stays -20 while y is 50+0. A centre of "right, bottom" moves
// the corner back by the whole 40×20, to (60, 30). "top, left" resolves x to the top 50 and y to
// the left 100.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, PlacementTable,
                         ::testing::Values(PlacementCase{L"right-20, bottom-10", L"", 280, 240, 280, 240},
                                           PlacementCase{L"center", L"center", 200, 150, 180, 140},
                                           PlacementCase{L"10, 20", L"", 110, 70, 110, 70},
                                           PlacementCase{L"-5", L"", 95, 45, 95, 45},
                                           PlacementCase{L"abs 100, abs 40", L"", 100, 40, 100, 40},
                                           PlacementCase{L"Right-20, 0", L"", -20, 50, -20, 50},
                                           PlacementCase{L"", L"right, bottom", 100, 50, 60, 30},
                                           PlacementCase{L"top, left", L"", 50, 100, 50, 100}));

// A trailing comma is enough for the single item to serve both axes.
TEST(PositionPairs, ItemsDefaultsAndDroppedCodes) {
    Vec2F pair;
    AnchorCodePair codes;
    ParsePositionPair(L"10,", pair, &codes); // one item serves both axes
    EXPECT_EQ(pair, Vec2F(10, 10));
    EXPECT_EQ(codes.Horizontal, AnchorLeft);
    EXPECT_EQ(codes.Vertical, AnchorTop);

    ParsePositionPair(L"10,,20", pair, &codes); // the empty second item wins over the third
    EXPECT_EQ(pair, Vec2F(10, 0));
    EXPECT_EQ(codes.Vertical, AnchorTop);

    ParsePositionPair(L"right+5, bottom+5", pair); // a translation drops its words
    EXPECT_EQ(pair, Vec2F(5, 5));

    // Empty text gives zero with left and top codes.
    ParsePositionPair(L"", pair, &codes);
    EXPECT_EQ(pair, Vec2F(0, 0));
    EXPECT_EQ(codes.Horizontal, AnchorLeft);
    EXPECT_EQ(codes.Vertical, AnchorTop);
}

// Words become fractions only for the centre, while the scale keeps 1 for them: "0.25, center"
// gives centre (0.25, 0.5) but scale (0.25, 1). Unreadable "x" gives zero and one, and a third
// item is ignored.
TEST(CenterAndScale, FractionsAndFactors) {
    struct Case {
        const wchar_t* text;
        Vec2F center;
        Vec2F scale;
    };
    const Case cases[] = {
        {L"", Vec2F(0, 0), Vec2F(1, 1)},
        {L"center", Vec2F(0.5f, 0.5f), Vec2F(1, 1)},
        {L"right, bottom", Vec2F(1, 1), Vec2F(1, 1)},
        {L"0.25, center", Vec2F(0.25f, 0.5f), Vec2F(0.25f, 1)},
        {L"2", Vec2F(2, 2), Vec2F(2, 2)},
        {L"x", Vec2F(0, 0), Vec2F(1, 1)},
        {L"1.5, 3, 9", Vec2F(1.5f, 3), Vec2F(1.5f, 3)},
    };
    for (const Case& c : cases) {
        Vec2F center(7, 7), scale(7, 7);
        ParseCenterPair(c.text, center);
        ParseScalePair(c.text, scale);
        EXPECT_EQ(center, c.center) << WideToUtf8(c.text);
        EXPECT_EQ(scale, c.scale) << WideToUtf8(c.text);
    }
    // "right" means 1, so 1 - 0.1 = 0.9.
    EXPECT_NEAR(ParseCenterExpression(L"right-0.1"), 0.9f, 1e-6f);
    // Leading spaces and a trailing x are both accepted around the factor.
    EXPECT_FLOAT_EQ(ParseScaleValue(L" 3.5x"), 3.5f);
}

} // namespace
} // namespace vux
