// Tests of rectangles and colours: containment, intersection, union, aspect fitting
#include "core/Color.h"
#include "core/Rect.h"

#include <gtest/gtest.h>

namespace {

using vux::RectF;
using vux::RectI;

// Rectangles are (left, top, right, bottom) and Contains is half-open: the left and top edges are
// inside, while x 10 and y 5 fall outside. A rectangle whose left equals its right, as (1, 1, 1,
// 5), has no width and is empty.
TEST(RectTest, ContainsExcludesRightAndBottom) {
    const RectF r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(9.99f, 4.99f));
    EXPECT_FALSE(r.Contains(10, 2));
    EXPECT_FALSE(r.Contains(2, 5));
    EXPECT_FALSE(r.Contains(-0.01f, 2));
    EXPECT_TRUE(RectF(1, 1, 1, 5).IsEmpty());
}

TEST(RectTest, Intersection) {
    struct Case {
        RectI a;
        RectI b;
        bool overlaps;
        RectI result;
    };
    // Rectangles that only touch along an edge do not overlap, which follows from the half-open
    // edges.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {}}, // shared edge only
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, {2, 2, 4, 4}},
        {{0, 0, 10, 10}, {30, 30, 40, 40}, false, {}},
    };
    for (const Case& c : cases) {
        // The output starts nonzero so the test shows that Intersect overwrites it with an empty
        // rectangle when nothing overlaps.
        RectI result(9, 9, 9, 9);
        EXPECT_EQ(RectI::Intersect(c.a, c.b, &result), c.overlaps);
        EXPECT_EQ(result, c.result);
        // The two-argument form only reports overlap, and swapping the arguments must not change
        // the answer.
        EXPECT_EQ(RectI::Intersect(c.b, c.a), c.overlaps);
    }
    RectF f(7, 7, 7, 7);
    EXPECT_FALSE(RectF::Intersect(RectF(0, 0, 1, 1), RectF(1, 0, 2, 1), &f));
    EXPECT_EQ(f, RectF());
}

TEST(RectTest, UnionAndInequality) {
    RectI r(0, 5, 10, 10);
    // Union grows r to cover both rectangles: left -5 and bottom 20 come from the argument, top 5
    // and right 10 come from r.
    r.Union(RectI(-5, 8, 3, 20));
    EXPECT_EQ(r, RectI(-5, 5, 10, 20));
    EXPECT_TRUE(RectF(0, 0, 1, 1) != RectF(0, 0, 1, 2));
    EXPECT_FALSE(RectF(0, 0, 1, 1) != RectF(0, 0, 1, 1));
}

TEST(RectTest, FitAspect) {
    // FitAspectRect centres the largest rectangle of the given ratio inside the bounds. For 16:9
    // in 800x600 the height is 800*9/16 = 450, which leaves 75 above and 75 below.
    EXPECT_EQ(vux::FitAspectRect(RectF(0, 0, 800, 600), 4, 3), RectF(0, 0, 800, 600));
    EXPECT_EQ(vux::FitAspectRect(RectF(0, 0, 800, 600), 16, 9), RectF(0, 75, 800, 525));
    // The area is 1280x600, and a 4:3 rectangle that fills the height is 800 wide. That leaves 240
    // on each side, so the result runs from 100+240 = 340 to 1140.
    EXPECT_EQ(vux::FitAspectRect(RectF(100, 0, 1380, 600), 4, 3), RectF(340, 0, 1140, 600)); // pillar box
}

TEST(RectTest, Colors) {
    const vux::Color white(255, 255, 255, 255);
    const vux::Color half(128, 64, 0, 255);
    EXPECT_EQ(vux::ModulateColor(white, half), half);
    // ModulateColor scales each channel by the other as a fraction of 255 and truncates. Here
    // 100*128/255 = 50.2 gives 50, 200*128/255 gives 100, 255*1/255 gives 1 and 128*128/255 =
    // 64.25 gives 64.
    EXPECT_EQ(vux::ModulateColor(vux::Color(100, 200, 255, 128), vux::Color(128, 128, 1, 128)),
              vux::Color(50, 100, 1, 64)); // truncated
    // A colour built from three channels has alpha 255, and alpha 254 counts as different.
    EXPECT_TRUE(vux::ColorEquals(half, vux::Color(128, 64, 0)));
    EXPECT_FALSE(vux::ColorEquals(half, vux::Color(128, 64, 0, 254)));
    // FromArgb reads alpha from the top byte, then red, green and blue, so 0x80FF0010 gives alpha
    // 128, red 255, green 0 and blue 16; ToArgb packs the channels back in the same order.
    EXPECT_EQ(vux::Color::FromArgb(0x80FF0010u), vux::Color(255, 0, 16, 128));
    EXPECT_EQ(vux::Color(255, 0, 16, 128).ToArgb(), 0x80FF0010u);
}

} // namespace
