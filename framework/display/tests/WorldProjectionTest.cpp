// World views, viewports and projections: clamping, scale modes, the cache and the mappings.

#include "display/image/WorldProjection.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/testing/NullRenderWindow.h"

namespace vux {
namespace {

// Collects the flags of each ProjectionChanged call it hears, in arrival order, so a test can
// compare the whole sequence of notifications at once.
class ProjectionRecorder : public WorldProjectionEventSink {
public:
    void ProjectionChanged(WorldProjection& /*projection*/, int flags) override { Flags.push_back(flags); }
    std::vector<int> Flags;
};

// Compares each edge to within 1e-3, because scaled and centred edges such as 170.666667 are not
// exact in float; `what` names the failing table case.
void ExpectRect(const RectF& actual, const RectF& expected, const char* what) {
    EXPECT_NEAR(actual.left, expected.left, 1e-3) << what;
    EXPECT_NEAR(actual.top, expected.top, 1e-3) << what;
    EXPECT_NEAR(actual.right, expected.right, 1e-3) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3) << what;
}

// Matching is exact and case-sensitive: any other spelling, including the empty string and a
// trailing space, falls back to stretch.
TEST(WorldProjectionTest, ScaleModeNamesAreExact) {
    EXPECT_EQ(ParseWorldScaleMode(L"stripes"), WorldScaleStripes);
    EXPECT_EQ(ParseWorldScaleMode(L"cut"), WorldScaleCut);
    EXPECT_EQ(ParseWorldScaleMode(L"window"), WorldScaleWindow);
    EXPECT_EQ(ParseWorldScaleMode(L"expand"), WorldScaleExpand);
    for (const wchar_t* other : {L"", L"Stripes", L"CUT", L"window ", L"true", L"Expand"})
        EXPECT_EQ(ParseWorldScaleMode(other), WorldScaleStretch) << ::testing::PrintToString(std::wstring(other));
}

TEST(WorldProjectionTest, ScaleModesOfAWorldOnALargerTarget) {
    struct Case {
        const char* name;
        WorldScaleMode mode;
        int width, height;
        RectF world, screen;
    };
    // All cases use a 1024 × 768 world. For stripes at 1280 × 1024 the scale is min(1.25, 1.333) =
    // 1.25, so the height is 960, centred at (1024 − 960) / 2 = 32. Cut takes the max, 1.333, so
    // it shows 960 world units centred at 32. Window maps one unit per pixel and centres the view:
    // (1280 − 1024) / 2 = 128. At 614 × 768, cut's scale is 1, giving a width of 614 centred at
    // 205. Expand keeps 1.25 and shows 1024 / 1.25 = 819.2 in height, which is 25.6 on each side.
    const Case cases[] = {
        {"stretch", WorldScaleStretch, 1280, 1024, RectF(0, 0, 1024, 768), RectF(0, 0, 1280, 1024)},
        {"stripes", WorldScaleStripes, 1280, 1024, RectF(0, 0, 1024, 768), RectF(0, 32, 1280, 992)},
        {"cut", WorldScaleCut, 1280, 1024, RectF(32, 0, 992, 768), RectF(0, 0, 1280, 1024)},
        {"window", WorldScaleWindow, 1280, 1024, RectF(-128, -128, 1152, 896), RectF(0, 0, 1280, 1024)},
        // 40 % narrower than the view: one unit per pixel would cut too much.
        {"window falls back to cut", WorldScaleWindow, 614, 768, RectF(205, 0, 819, 768), RectF(0, 0, 614, 768)},
        {"window slightly smaller", WorldScaleWindow, 1000, 700, RectF(12, 34, 1012, 734), RectF(0, 0, 1000, 700)},
        // More world beside the view, centred on it, at the scale "stripes" would give.
        {"expand on a taller target", WorldScaleExpand, 1280, 1024, RectF(0, -25.6f, 1024, 793.6f),
         RectF(0, 0, 1280, 1024)},
        {"expand on a wide target", WorldScaleExpand, 1920, 1080, RectF(-170.666667f, 0, 1194.666667f, 768),
         RectF(0, 0, 1920, 1080)},
        {"expand on the view's own ratio", WorldScaleExpand, 2048, 1536, RectF(0, 0, 1024, 768),
         RectF(0, 0, 2048, 1536)},
    };
    for (const Case& c : cases) {
        // Each case gets a new projection, so no cached result from an earlier size or mode can
        // answer for it.
        RefCounterPtr<WorldProjection> projection = new WorldProjection(RectF(0, 0, 1024, 768));
        projection->GetViewport().ScaleMode = c.mode;
        RectF world, screen;
        ASSERT_TRUE(projection->GetRects(c.width, c.height, world, screen)) << c.name;
        ExpectRect(world, c.world, c.name);
        ExpectRect(screen, c.screen, c.name);
    }
}

TEST(WorldProjectionTest, ANonPositiveSizeAlwaysFails) {
    RefCounterPtr<WorldProjection> projection = new WorldProjection(RectF(0, 0, 100, 100));
    RectF world(9, 9, 9, 9), screen(9, 9, 9, 9);
    // A new projection's cache is invalid; (0, 0) must not match it.
    EXPECT_FALSE(projection->GetRects(0, 0, world, screen));
    EXPECT_FALSE(projection->GetRects(0, 10, world, screen));
    EXPECT_FALSE(projection->GetRects(10, -1, world, screen));

    ASSERT_TRUE(projection->GetRects(200, 100, world, screen));
    // A failure hands back the last good rectangles.
    RectF failedWorld, failedScreen;
    EXPECT_FALSE(projection->GetRects(0, 0, failedWorld, failedScreen));
    EXPECT_EQ(failedWorld, world);
    EXPECT_EQ(failedScreen, screen);

    // With a zero size the mapping is unit rectangles on both sides, not the failed or cached
    // rectangles.
    ProjectionMapping mapping = WorldProjection::GetMapping(0, 0, *projection);
    EXPECT_EQ(mapping.World, RectF(0, 0, 1, 1));
    EXPECT_EQ(mapping.Screen, RectF(0, 0, 1, 1));
}

TEST(WorldProjectionTest, CacheFollowsSizeAndChanges) {
    RefCounterPtr<WorldProjection> projection = new WorldProjection(RectF(0, 0, 100, 100));
    ProjectionRecorder recorder;
    projection->AddEventSink(&recorder);
    RectF world, screen;
    ASSERT_TRUE(projection->GetRects(200, 100, world, screen));
    EXPECT_EQ(screen, RectF(0, 0, 200, 100));
    // A direct write does not notify: the cache still answers.
    projection->GetViewport().ScaleMode = WorldScaleStripes;
    ASSERT_TRUE(projection->GetRects(200, 100, world, screen));
    EXPECT_EQ(screen, RectF(0, 0, 200, 100));
    // A new size recomputes.
    ASSERT_TRUE(projection->GetRects(200, 101, world, screen));
    // Stripes for a 100 × 100 world on 200 × 101 has scale min(2, 1.01) = 1.01, giving a width of
    // 101 centred at (200 − 101) / 2 = 49.5.
    ExpectRect(screen, RectF(49.5f, 0, 150.5f, 101), "new size");

    projection->GetView().Reset();
    projection->GetViewport().Set(RectF(0, 0, 1, 1), nullptr);
    // Each setter notifies once, and in call order: the view's flag, then the viewport's.
    EXPECT_EQ(recorder.Flags, (std::vector<int>{ProjectionViewChanged, ProjectionViewportChanged}));
    // The recorder is declared after the projection, so it is destroyed first and must leave the
    // sink list before then.
    projection->RemoveEventSink(&recorder);
}

TEST(WorldProjectionTest, ViewportInsideAParentWorldIsClippedAndMappedBack) {
    RefCounterPtr<WorldProjection> parent = new WorldProjection(RectF(0, 0, 1000, 500));
    RefCounterPtr<WorldProjection> child = new WorldProjection(RectF(0, 0, 100, 100));
    // The right half of the child's viewport lies past the parent's right edge.
    child->GetViewport().Set(RectF(900, 0, 1100, 500), parent.Get());
    RectF world, screen;
    // The parent's 1000 × 500 world fills 2000 × 1000 at scale 2. Only viewport x 900..1000 lies
    // on the target, which becomes screen 1800..2000. That is half of the 200-unit viewport, so it
    // shows world 0..50 of the child's 100.
    ASSERT_TRUE(child->GetRects(2000, 1000, world, screen));
    ExpectRect(screen, RectF(1800, 0, 2000, 1000), "clipped screen");
    ExpectRect(world, RectF(0, 0, 50, 100), "world of the visible half");

    // Entirely outside the target: nothing is left.
    child->GetViewport().Set(RectF(1200, 0, 1300, 500), parent.Get());
    // The viewport starts at 1200, past the parent's width of 1000, so the clipped screen
    // rectangle is empty.
    EXPECT_FALSE(child->GetRects(2000, 1000, world, screen));

    // Placed in its own world it would ask itself for ever.
    child->GetViewport().Set(RectF(0, 0, 10, 10), child.Get());
    EXPECT_FALSE(child->GetRects(2000, 1000, world, screen));

    // Without a parent there is nothing to place it in.
    child->GetViewport().Set(RectF(0, 0, 10, 10), nullptr);
    EXPECT_FALSE(child->GetRects(2000, 1000, world, screen));
    child->GetViewport().ParentProjection = nullptr;
}

TEST(WorldProjectionTest, SharedViewNotifiesEveryProjection) {
    RefCounterPtr<WorldView> view = new WorldView(RectF(0, 0, 400, 300));
    RefCounterPtr<WorldProjection> a = new WorldProjection(view.Get());
    RefCounterPtr<WorldProjection> b = new WorldProjection(view.Get());
    ProjectionRecorder ra, rb;
    a->AddEventSink(&ra);
    b->AddEventSink(&rb);
    // One change on the shared view reaches both projections' sinks, once each.
    view->ClampOffset();
    EXPECT_EQ(ra.Flags, std::vector<int>{ProjectionViewChanged});
    EXPECT_EQ(rb.Flags, std::vector<int>{ProjectionViewChanged});
    a->RemoveEventSink(&ra);
    b->RemoveEventSink(&rb);
    // This drops the last reference to a while the view lives on; the Reset below must not reach
    // the destroyed projection.
    a = nullptr;
    // The view outlives a projection that shared it, and forgets it.
    view->Reset();
    // b's recorder was removed before the Reset, so it still holds only the first flag.
    EXPECT_EQ(rb.Flags.size(), 1u);
}

TEST(WorldProjectionTest, VisibleRectSnapsOnlyTheCorner) {
    RefCounterPtr<WorldView> holder = new WorldView(RectF(0, 0, 100, 100));
    WorldView& view = *holder;
    view.ViewOffset = Vec2F(0.4f, 1.2f);
    view.Zoom = 3.0f;
    const RectF visible = view.GetVisibleRect();
    // 100 / 3 wide around (50.4, 51.2): x = 33.73 snaps to 34, y = 34.53 to 35.
    EXPECT_FLOAT_EQ(visible.left, 34.0f);
    EXPECT_FLOAT_EQ(visible.top, 35.0f);
    // The width stays unrounded; only the top-left corner is snapped to whole units.
    EXPECT_NEAR(visible.Width(), 100.0f / 3.0f, 1e-4);
    view.IntegerPositions = false;
    // Without snapping, left is the centre 50.4 minus half of 100 / 3.
    EXPECT_NEAR(view.GetVisibleRect().left, 50.4f - 50.0f / 3.0f, 1e-4);
}

TEST(WorldProjectionTest, ClampTable) {
    struct Case {
        const char* name;
        float zoom;
        Vec2F offset;
        bool unchanged;
        RectF visible;
    };
    // Clamp returns true only when it changed nothing. At zoom 40, 1000 / 40 = 25 is below 5 % of
    // the world's width, so the width is raised to 50. Centred on (500, 250), that gives 475..525
    // by 237.5..262.5, snapped to 238..263. At zoom 2 with offset (−400, 0), the view centres at x
    // = 100 and spans −150..350, so it is pushed back to 0..500.
    const Case cases[] = {
        {"whole world", 1.0f, Vec2F(0, 0), true, RectF(0, 0, 1000, 500)},
        {"zoomed out beyond the world", 0.5f, Vec2F(0, 0), false, RectF(0, 0, 1000, 500)},
        {"zoomed in below 5 %", 40.0f, Vec2F(0, 0), false, RectF(475, 238, 525, 263)},
        {"scrolled past the left", 2.0f, Vec2F(-400, 0), false, RectF(0, 125, 500, 375)},
        {"scrolled past the bottom right", 2.0f, Vec2F(400, 300), false, RectF(500, 250, 1000, 500)},
        {"inside", 2.0f, Vec2F(100, 50), true, RectF(350, 175, 850, 425)},
    };
    for (const Case& c : cases) {
        RefCounterPtr<WorldView> view = new WorldView(RectF(0, 0, 1000, 500));
        view->Zoom = c.zoom;
        view->ViewOffset = c.offset;
        EXPECT_EQ(view->Clamp(), c.unchanged) << c.name;
        ExpectRect(view->GetVisibleRect(), c.visible, c.name);
    }
}

TEST(WorldProjectionTest, ClampMarginsLetTheViewPassOnlyTheirEdges) {
    struct Case {
        const char* name;
        Vec2F offset;
        bool unchanged;
        RectF visible;
    };
    // A 500 × 250 view of a 1000 × 500 world that may pass the right edge by 100 and the top by 40.
    const Case cases[] = {
        {"into the right margin", Vec2F(300, 0), true, RectF(550, 125, 1050, 375)},
        {"past the right margin", Vec2F(400, 0), false, RectF(600, 125, 1100, 375)},
        {"past the top margin", Vec2F(0, -200), false, RectF(250, -40, 750, 210)},
        {"the left edge has none", Vec2F(-300, 0), false, RectF(0, 125, 500, 375)},
        {"the bottom edge has none", Vec2F(0, 200), false, RectF(250, 250, 750, 500)},
    };
    for (const Case& c : cases) {
        RefCounterPtr<WorldView> view = new WorldView(RectF(0, 0, 1000, 500));
        view->ClampMargins = RectF(0, 40, 100, 0);
        view->Zoom = 2.0f;
        view->ViewOffset = c.offset;
        EXPECT_EQ(view->ClampOffset(), c.unchanged) << c.name;
        ExpectRect(view->GetVisibleRect(), c.visible, c.name);
    }
}

TEST(WorldProjectionTest, AViewWiderThanTheWorldKeepsItsRightEdgeOnTheWorld) {
    RefCounterPtr<WorldView> view = new WorldView(RectF(0, 0, 1000, 500));
    // A minimum wider than the world widens the view past it.
    view->MinViewFraction = 1.5f;
    view->Clamp();
    const RectF visible = view->GetVisibleRect();
    // With the right edge pinned at 1000, the left edge lies at −500, past the world's own left
    // edge.
    EXPECT_FLOAT_EQ(visible.right, 1000.0f);
    EXPECT_FLOAT_EQ(visible.Width(), 1500.0f);
}

TEST(WorldProjectionTest, SetVisibleRectShowsThatRectangle) {
    RefCounterPtr<WorldView> view = new WorldView(RectF(0, 0, 1000, 500));
    view->SetVisibleRect(RectF(100, 100, 300, 200));
    // The requested corners are whole numbers, so snapping leaves them as given.
    ExpectRect(view->GetVisibleRect(), RectF(100, 100, 300, 200), "set");
    EXPECT_EQ(view->Zoom, 1.0f);
}

TEST(WorldProjectionTest, MappingsBetweenScreenAndWorld) {
    RefCounterPtr<WorldProjection> projection = new WorldProjection(RectF(0, 0, 1024, 768));
    projection->GetViewport().ScaleMode = WorldScaleStripes;
    RefCounterPtr<Window> window = new test::NullRenderWindow(1280, 1024);
    const ProjectionMapping mapping = WorldProjection::GetMapping(*window, *projection);
    // Stripes at 1280 × 1024 for 1024 × 768, as in the scale-mode table: scale 1.25, bands of 32
    // above and below.
    ExpectRect(mapping.Screen, RectF(0, 32, 1280, 992), "window mapping");

    // (640 − 0) / 1.25 = 512, and (32 − 32) / 1.25 = 0.
    const Vec2F world = WorldProjection::ScreenToWorld(640, 32, mapping);
    EXPECT_FLOAT_EQ(world.x, 512.0f);
    EXPECT_FLOAT_EQ(world.y, 0.0f);
    // 10.3 world units are 12.875 pixels: truncated toward zero.
    EXPECT_EQ(WorldProjection::WorldToScreen(RectF(10.3f, 0, 20, 768), mapping), RectI(12, 32, 25, 992));
}

} // namespace
} // namespace vux
