// The minimap: the world-to-minimap mapping and the marker's shape, the building pointers, the picture's rendering,
// and scrolling the city view by clicks and drags on the picture and the marker.
#include <gtest/gtest.h>

#include <string>

#include "display/graphics/Minificator.h"
#include "display/graphics/Sprite.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/screens/hud/MinimapScreen.h"
#include "game/screens/hud/SnapshotScreen.h"
#include "game/screens/hud/minimap/MinimapGeometry.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/buildings/Building.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

// Checks the minimap of the city view. The first four tests call free geometry helpers: one maps
// world points linearly into the picture's local rectangle, one sizes the marker frame so that its
// shadow-free part covers the view, one tells a click from a drag, and one keeps the marker centre
// on the map. The fixture builds a city screen, a snapshot screen and a minimap over them. The
// fixture tests drive the minimap as the window would, through its mouse-over query, button, move
// and key handlers. They check the building pointers, the rendered picture and the scrolling this
// causes on the city's ground scroller.
TEST(MinimapGeometryTest, WorldPointsMapLinearlyIntoTheLocalRectangle) {
    // 200 × 100 with its bottom-left corner at ("LeftOffset" 10, -"BottomOffset" 20).
    vux::GraphicPlacement placement;
    // With Center (0, 1) the position names the rectangle's bottom-left corner, so the 100-high
    // picture reaches from y -120 up to -20.
    placement.Center = vux::Vec2F(0.0f, 1.0f);
    placement.Position = vux::Vec2F(10.0f, -20.0f);
    const vux::RectF local = placement.GetRect(200.0f, 100.0f, false);
    EXPECT_EQ(local, vux::RectF(10.0f, -120.0f, 210.0f, -20.0f));

    // One world unit is 200 / 4000 = 0.05 pixel across and 100 / 2000 = 0.05 pixel down, so (1000,
    // 500) goes to (10 + 50, -120 + 25) = (60, -95).
    const vux::RectF world(0.0f, 0.0f, 4000.0f, 2000.0f);
    const struct {
        vux::Vec2F world;
        vux::Vec2F minimap;
    } cases[] = {
        {{1000.0f, 500.0f}, {60.0f, -95.0f}},
        {{0.0f, 0.0f}, {10.0f, -120.0f}},
        {{4000.0f, 2000.0f}, {210.0f, -20.0f}},
        {{2000.0f, 1000.0f}, {110.0f, -70.0f}},
        // Outside the map stays on the same line.
        {{-400.0f, 2200.0f}, {-10.0f, -10.0f}},
    };
    for (const auto& c : cases) {
        // The point (-400, 2200) gives 10 - 20 = -10 and -120 + 110 = -10, so the mapping does not
        // clamp to the rectangle.
        const vux::Vec2F mapped = MapWorldToMinimap(world, local, c.world);
        EXPECT_FLOAT_EQ(mapped.x, c.minimap.x) << c.world.x << ", " << c.world.y;
        EXPECT_FLOAT_EQ(mapped.y, c.minimap.y) << c.world.x << ", " << c.world.y;
    }
}

TEST(MinimapGeometryTest, TheMarkerCoversTheViewWithoutItsShadow) {
    const vux::RectF world(0.0f, 0.0f, 4000.0f, 2000.0f);
    const vux::RectF local(10.0f, -120.0f, 210.0f, -20.0f);
    // An 800 × 600 view in a 4000 × 2000 world shown on a 200 × 100 picture is 800 / 20 = 40 by
    // 600 / 20 = 30 pixels.
    const vux::Vec2F view = ViewSizeOnMinimap(vux::RectF(0.0f, 0.0f, 800.0f, 600.0f), world, local);
    EXPECT_FLOAT_EQ(view.x, 40.0f);
    EXPECT_FLOAT_EQ(view.y, 30.0f);

    // The expected values agree with scale = view / (frame - shadow) and centre = (frame - shadow)
    // / (2 · frame), taken as a fraction of the frame. A 44-pixel frame with a 4-pixel shadow
    // leaves 40 pixels for a 40-pixel view, so the scale is 1 and the centre is 20/44. Without a
    // shadow the frame itself is stretched: 20 to 40 is scale 2 with centre 0.5.
    const struct {
        vux::Vec2F frame, shadow;
        vux::Vec2F center, scale;
    } cases[] = {
        {{44.0f, 34.0f}, {4.0f, 4.0f}, {40.0f / 88.0f, 30.0f / 68.0f}, {1.0f, 1.0f}},
        {{44.0f, 34.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {40.0f / 44.0f, 30.0f / 34.0f}},
        {{20.0f, 15.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {2.0f, 2.0f}},
    };
    for (const auto& c : cases) {
        const MarkerShape shape = ComputeMarkerShape(view, c.frame, c.shadow);
        EXPECT_FLOAT_EQ(shape.Center.x, c.center.x) << c.frame.x << " with shadow " << c.shadow.x;
        EXPECT_FLOAT_EQ(shape.Center.y, c.center.y) << c.frame.y << " with shadow " << c.shadow.y;
        EXPECT_FLOAT_EQ(shape.Scale.x, c.scale.x) << c.frame.x << " with shadow " << c.shadow.x;
        EXPECT_FLOAT_EQ(shape.Scale.y, c.scale.y) << c.frame.y << " with shadow " << c.shadow.y;
    }
    // The axes are independent: a shadow on x alone moves only the horizontal centre, to 20/44.
    EXPECT_NEAR(ComputeMarkerShape(view, {44.0f, 34.0f}, {4.0f, 0.0f}).Center.x, 0.4545454f, 1e-6f);
}

TEST(MinimapGeometryTest, MovesOfAtMostTwoPixelsOnEachAxisAreAClick) {
    const vux::MousePoint press{100, 100};
    const struct {
        vux::MousePoint now;
        bool drag;
    } cases[] = {
        {{100, 100}, false}, {{102, 98}, false}, {{98, 102}, false},  {{103, 100}, true},
        {{100, 97}, true},   {{97, 103}, true},  {{102, 102}, false},
    };
    // A move of 2 pixels on both axes at once, (102, 102), is still a click, while 3 pixels on
    // either axis alone is a drag.
    for (const auto& c : cases) EXPECT_EQ(MovedBeyondClick(press, c.now), c.drag) << c.now.X << ", " << c.now.Y;
}

TEST(MinimapGeometryTest, TheMarkerStaysOnTheMapWhenTheViewPassesItsEdge) {
    const vux::RectF world(0.0f, 0.0f, 1000.0f, 500.0f);
    const struct {
        const char* what;
        vux::RectF view;
        vux::Vec2F centre;
    } cases[] = {
        {"inside", vux::RectF(100.0f, 100.0f, 300.0f, 200.0f), vux::Vec2F(200.0f, 150.0f)},
        {"past the right edge", vux::RectF(900.0f, 100.0f, 1100.0f, 200.0f), vux::Vec2F(900.0f, 150.0f)},
        {"past the top edge", vux::RectF(100.0f, -60.0f, 300.0f, 40.0f), vux::Vec2F(200.0f, 50.0f)},
        {"past the left and bottom edges", vux::RectF(-50.0f, 450.0f, 150.0f, 550.0f), vux::Vec2F(100.0f, 450.0f)},
        {"wider than the world", vux::RectF(-100.0f, 100.0f, 1200.0f, 200.0f), vux::Vec2F(550.0f, 150.0f)},
    };
    // The expected centres agree with shifting the view back inside the world on each axis.
    // 900..1100 moves left by 100 to 800..1000, centre 900, and -60..40 moves to 0..100, centre
    // 50. On an axis where the view is wider than the world, the view keeps its own centre (550
    // here), although it overhangs both edges.
    for (const auto& c : cases) {
        const vux::Vec2F centre = MarkerCentreInWorld(c.view, world);
        EXPECT_FLOAT_EQ(centre.x, c.centre.x) << c.what;
        EXPECT_FLOAT_EQ(centre.y, c.centre.y) << c.what;
    }
}

// A minimap on a city screen of its own (800 × 600 window): 200 × 100 at 10 from the left and 20 above the bottom,
// so the picture covers the window pixels x 10..209 and y 480..579.
class MinimapTest : public test::GameScreensTest {
protected:
    // The order follows the constructors' arguments: the snapshot screen is built from the city
    // screen, and the minimap from both. Only the city screen and the minimap are made active.
    MinimapTest() {
        m_city = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &GameManager(), vux::LoadProgress());
        m_city->SetActive(true);
        m_snapshot = new SnapshotScreen(GameManager(), *m_city, vux::LoadProgress());
        m_minimap = new MinimapScreen(*m_snapshot, *m_city, GameManager(), vux::LoadProgress());
        m_minimap->SetActive(true);
    }
    // Releases the screens minimap first, the reverse of construction, since the minimap was built
    // from the other two.
    ~MinimapTest() override {
        m_minimap = nullptr;
        m_snapshot = nullptr;
        m_city = nullptr;
    }

    MinimapScreen& Minimap() { return *m_minimap; }
    CityCore::GroundScroller& Scroller() { return m_city->GetScroller(); }
    // WorldRect is the whole map in world units, and the pixel-to-map arithmetic below scales by
    // its width and height.
    vux::RectF World() { return Scroller().GetView().WorldRect; }
    vux::Vec2F ViewCentre() {
        const vux::RectF visible = Scroller().GetView().GetVisibleRect();
        return vux::Vec2F((visible.left + visible.right) * 0.5f, (visible.top + visible.bottom) * 0.5f);
    }
    // The map point under a window pixel of the picture.
    vux::Vec2F MapPointAt(int x, int y) {
        // This inverts the picture's mapping for the fixture's geometry: window x 10..209 spans
        // left..right and y 480..579 spans top..bottom, so (110, 530) is the map's middle. Pixels
        // off the picture give points off the map.
        const vux::RectF w = World();
        return vux::Vec2F(w.left + (static_cast<float>(x) - 10.0f) / 200.0f * (w.right - w.left),
                          w.top + (static_cast<float>(y) - 480.0f) / 100.0f * (w.bottom - w.top));
    }
    // One update and one drawing, so that the marker stands where the view is and has its draw stamp.
    void Step() {
        // The fixture's frame advances first, then the minimap's clock is set to one 1/60 s tick
        // before Update. Draw comes after Update, so the marker is drawn where the update put it.
        Frame();
        Minimap().GetClock().Delta = 1.0f / 60.0f;
        Minimap().Update();
        Minimap().Draw();
    }
    vux::MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }
    // The minimap's mouse-over query fills the stamp when the picture or marker claims the point
    // and leaves it default otherwise. Press, MoveTo and Release each query again, so each stamp
    // belongs to its own point.
    vux::MouseButtonEvent Query(int x, int y) {
        vux::MouseButtonEvent event;
        event.Info.X = x;
        event.Info.Y = y;
        Minimap().MouseOverQuery(Mouse(), event.Info);
        return event;
    }
    void Press(int x, int y) { Minimap().ButtonDown(Mouse(), Query(x, y)); }
    void MoveTo(int x, int y) { Minimap().Move(Mouse(), Query(x, y).Info); }
    void Release(int x, int y) { Minimap().ButtonUp(Mouse(), Query(x, y)); }
    // The window pixel at the marker's middle.
    vux::MousePoint MarkerMiddle() {
        vux::RectF rect;
        // The scaled rectangle includes the shadow, so this middle lies a little right of and
        // below the view's middle on the picture. It is truncated to whole pixels but still falls
        // on the marker.
        Minimap().GetMarker().GetSprite()->GetScaledRect(rect, true);
        return vux::MousePoint{static_cast<int>((rect.left + rect.right) * 0.5f),
                               static_cast<int>((rect.top + rect.bottom) * 0.5f)};
    }
    // The mouse is held by the minimap exactly while its relay is the exclusive receiver: a press
    // on the marker takes it, and a release or a stopped drag gives it back.
    bool Captured() { return Mouse().GetRelay().GetExclusiveReceiver() == &Minimap().GetMouseRelay(); }
    vux::RefCounterPtr<CityCore::Building> AddCottage(CityCore::IntPair cell) {
        vux::RefCounterPtr<CityCore::BuildingInfo> info;
        CityCore::BuildingInfoFactory::Instance().FindInfo(L"cottage", info);
        vux::RefCounterPtr<CityCore::Building> cottage = City().GetCityModel()->AddBuilding(info, cell);
        // Build progress 1 is the full value, and the tests then set requests on the cottage's
        // click state.
        cottage->GetBuildState().BuildProgress = 1.0f;
        return cottage;
    }

    vux::RefCounterPtr<::Tidewell::CityScreen> m_city;
    vux::RefCounterPtr<SnapshotScreen> m_snapshot;
    vux::RefCounterPtr<MinimapScreen> m_minimap;
};

TEST_F(MinimapTest, ThePictureStandsAtTheBottomLeftAndTheMarkerFramesTheView) {
    EXPECT_EQ(Minimap().GetLocalRect(), vux::RectF(10.0f, -120.0f, 210.0f, -20.0f));
    // Adding the 600-pixel window height to the local y values gives the absolute rows 480..580.
    EXPECT_EQ(Minimap().GetAbsoluteRect(), vux::RectF(10.0f, 480.0f, 210.0f, 580.0f));
    // The pointers are drawn by the minimap, the marker by its list too.
    vux::RefCounterPtr<vux::TImage> found;
    EXPECT_TRUE(vux::FindTObject(Minimap().GetTObjectList(), L"Marker", found));
    for (const wchar_t* name : {L"Pointer", L"CharacterPointer", L"HurricanePointer"})
        EXPECT_FALSE(vux::FindTObject(Minimap().GetTObjectList(), name, found)) << name;

    // Centring the view keeps the marker away from every edge, so it is never shifted.
    Scroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(World().right * 0.5f, World().bottom * 0.5f));
    Step();
    const vux::RectF w = World();
    const vux::RectF visible = Scroller().GetView().GetVisibleRect();
    vux::RectF marker;
    Minimap().GetMarker().GetSprite()->GetScaledRect(marker, true);
    // 44 × 34 with a 4-pixel shadow: the part without the shadow covers the view, as the screen is large.
    const float viewWidth = 800.0f / (w.right - w.left) * 200.0f;
    const float viewHeight = 600.0f / (w.bottom - w.top) * 100.0f;
    EXPECT_NEAR(marker.right - marker.left, viewWidth * 44.0f / 40.0f, 1e-3f);
    EXPECT_NEAR(marker.bottom - marker.top, viewHeight * 34.0f / 30.0f, 1e-3f);
    // The shadow-free part's middle is the view's middle on the minimap (the marker snaps to whole pixels).
    const float middleX = 10.0f + ((visible.left + visible.right) * 0.5f - w.left) / (w.right - w.left) * 200.0f;
    const float middleY = 480.0f + ((visible.top + visible.bottom) * 0.5f - w.top) / (w.bottom - w.top) * 100.0f;
    EXPECT_NEAR(marker.left + viewWidth * 0.5f, middleX, 1.0f);
    EXPECT_NEAR(marker.top + viewHeight * 0.5f, middleY, 1.0f);
}

TEST_F(MinimapTest, AMissingMarkerOrPointerFailsTheConstruction) {
    for (const char* name : {"Marker", "Pointer", "CharacterPointer", "HurricanePointer"}) {
        // Each pass starts from the full layout and renames one element inside the Minimap
        // section, both tags, to Not plus its name. at + 1 skips the '<' and close + 2 skips '</'.
        // The layout text is left open, so '</Screens>' is appended before it is written.
        std::string layout = kInterfaceXml;
        const std::string open = std::string("<") + name + "><Source>";
        const std::size_t at = layout.find(open, layout.find("<Minimap>"));
        ASSERT_NE(at, std::string::npos) << name;
        layout.replace(at + 1, std::string(name).size(), std::string("Not") + name);
        const std::size_t close = layout.find(std::string("</") + name + ">", at);
        layout.replace(close + 2, std::string(name).size(), std::string("Not") + name);
        WriteInterfaceLayout(layout + "</Screens>");
        // A temporary screen is constructed, so the throw must come from the constructor's lookup
        // of the renamed element.
        EXPECT_THROW(MinimapScreen(*m_snapshot, *m_city, GameManager(), vux::LoadProgress()), vux::Exception) << name;
    }
}

TEST_F(MinimapTest, BuildingPointersFollowWaitingRequestsAtTheNextRefresh) {
    // Only the cottage at (4, 6) gets a request; the one at (8, 8) stays without one. The request
    // is set after a Step, so the check shows that an ordinary update does not pick it up.
    const vux::RefCounterPtr<CityCore::Building> waiting = AddCottage({4, 6});
    AddCottage({8, 8});
    Step();
    waiting->GetClickState().Management = CityCore::ClickClean;
    Step();
    EXPECT_TRUE(Minimap().GetBuildingPoints().empty()) << "a new request waits for the next rebuild";

    // BuildingsChanged starts a rebuild, and one Step is enough for the pointer list to hold the
    // waiting cottage alone.
    Minimap().BuildingsChanged(&City());
    Step();
    ASSERT_EQ(Minimap().GetBuildingPoints().size(), 1u);
    const CityCore::FloatPair site = waiting->GetSitePosition();
    // The pointer stands at the building's site position, mapped by the minimap's own
    // world-to-picture conversion.
    const vux::Vec2F expected = Minimap().MapToMinimap(vux::Vec2F(site.first, site.second));
    EXPECT_FLOAT_EQ(Minimap().GetBuildingPoints()[0].x, expected.x);
    EXPECT_FLOAT_EQ(Minimap().GetBuildingPoints()[0].y, expected.y);

    // Started: the pointer stays until the refresh ten seconds later.
    waiting->GetClickState().ManagementStarted = true;
    // Counting from BuildingsChanged, 591 steps are about 9.85 s, still before the refresh, and
    // 611 steps about 10.18 s, past it. By then the started request is no longer shown.
    for (int i = 0; i < 590; ++i) Step();
    EXPECT_EQ(Minimap().GetBuildingPoints().size(), 1u);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_TRUE(Minimap().GetBuildingPoints().empty());
}

TEST_F(MinimapTest, ThePictureAppearsWhenTheRenderingIsCompleteAndStaysTheSameSprite) {
    // No picture exists until the rendering driven by PreDraw completes, and the loop allows at
    // most ten calls.
    EXPECT_EQ(Minimap().GetSprite(), nullptr);
    int frames = 0;
    while (Minimap().GetSprite() == nullptr && frames < 10) {
        Minimap().PreDraw();
        ++frames;
    }
    ASSERT_NE(Minimap().GetSprite(), nullptr);
    vux::Sprite* first = Minimap().GetSprite();
    // The picture is the minificator's first level sprite, scaled by 200/256 and 100/256 so that a
    // 256-pixel side comes out as the picture's 200 × 100.
    EXPECT_EQ(first, Minimap().GetMinificator().LevelSprites.front().Get());
    EXPECT_FLOAT_EQ(first->GetRenderState().Scale.x, 200.0f / 256.0f);
    EXPECT_FLOAT_EQ(first->GetRenderState().Scale.y, 100.0f / 256.0f);

    // Buildings changed: the rendering starts again, the old picture stays meanwhile.
    Minimap().BuildingsChanged(&City());
    // A non-negative CurrentStep marks a rendering under way and a negative one a finished
    // rendering. The same number of PreDraw calls as the first rendering took finishes the second.
    EXPECT_GE(Minimap().GetMinificator().CurrentStep, 0);
    // The old sprite stays shown during the new rendering, and the same sprite object is kept
    // after it.
    EXPECT_EQ(Minimap().GetSprite(), first);
    EXPECT_FLOAT_EQ(Minimap().GetRefreshCountdown(), MinimapScreen::kRefreshPeriod);
    for (int i = 0; i < frames; ++i) Minimap().PreDraw();
    EXPECT_LT(Minimap().GetMinificator().CurrentStep, 0);
    EXPECT_EQ(Minimap().GetSprite(), first);
}

TEST_F(MinimapTest, AClickOnThePictureScrollsTheViewFastToThatPoint) {
    // At 20% of the map the marker lies toward the picture's left, so the click point is picked on
    // the far side, clear of it.
    Scroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(World().right * 0.2f, World().bottom * 0.2f));
    Step();
    const vux::MousePoint marker = MarkerMiddle();
    // Far from the marker, on the picture.
    const int x = marker.X < 110 ? 190 : 30;
    const int y = 560;
    ASSERT_EQ(Minimap().HitTest({x, y}), MinimapScreen::Hit::Picture);
    // A non-default stamp means the minimap claimed the point during the query.
    EXPECT_NE(Query(x, y).Info.Stamp, vux::DrawStamp{}) << "the picture claims the mouse";
    Press(x, y);
    // A press on the picture neither arms a drag nor captures the mouse; the scroll starts only at
    // the release.
    EXPECT_FALSE(Minimap().IsArmed());
    EXPECT_FALSE(Captured());
    Release(x, y);
    ASSERT_TRUE(Scroller().IsAutoScrolling());
    const vux::Vec2F target = Scroller().GetAutoScrollTarget();
    // The glide aims at the map point under the clicked pixel, to within 0.01 world units.
    EXPECT_NEAR(target.x, MapPointAt(x, y).x, 0.01f);
    EXPECT_NEAR(target.y, MapPointAt(x, y).y, 0.01f);
}

TEST_F(MinimapTest, OutsideThePictureOrBehindSomethingLaterNothingHappens) {
    Step();
    // Each point lies just outside one side: x 5 left, y 470 above, and x 210 and y 580 one past
    // the last pixels 209 and 579. So the right and bottom edges are exclusive.
    for (const vux::MousePoint point :
         {vux::MousePoint{5, 560}, vux::MousePoint{100, 470}, vux::MousePoint{210, 500}, vux::MousePoint{100, 580}}) {
        EXPECT_EQ(Minimap().HitTest(point), MinimapScreen::Hit::Outside) << point.X << ", " << point.Y;
        EXPECT_EQ(Query(point.X, point.Y).Info.Stamp, vux::DrawStamp{});
        Press(point.X, point.Y);
        Release(point.X, point.Y);
        EXPECT_FALSE(Scroller().IsAutoScrolling()) << point.X << ", " << point.Y;
    }
    // Drawn later than the marker: a panel over the minimap took the release.
    vux::MouseButtonEvent event = Query(30, 560);
    // A claim with a later pass of the same frame stands for an object drawn over the minimap, so
    // the minimap ignores both the press and the release.
    event.Info.Claim(vux::DrawStamp{event.Info.Stamp.Frame, event.Info.Stamp.Pass + 1, 0});
    Minimap().ButtonDown(Mouse(), event);
    Minimap().ButtonUp(Mouse(), event);
    EXPECT_FALSE(Scroller().IsAutoScrolling());
}

TEST_F(MinimapTest, APressOnTheMarkerThatMovesAtMostTwoPixelsIsAClick) {
    const struct {
        int dx, dy;
        bool click;
    } cases[] = {{0, 0, true}, {2, -2, true}, {-2, 1, true}, {3, 0, false}, {0, -3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        // Every case starts from the centred view, and the end of the loop puts it back after a
        // click's glide.
        Scroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(World().right * 0.5f, World().bottom * 0.5f));
        Step();
        const vux::Vec2F before = ViewCentre();
        const vux::MousePoint marker = MarkerMiddle();
        // HitTest must report the marker rather than the picture beneath it.
        ASSERT_EQ(Minimap().HitTest(marker), MinimapScreen::Hit::Marker);
        Press(marker.X, marker.Y);
        EXPECT_TRUE(Minimap().IsArmed());
        EXPECT_TRUE(Captured());
        // Within 2 pixels the move starts no drag; IsDragged turns true only past that limit.
        MoveTo(marker.X + c.dx, marker.Y + c.dy);
        EXPECT_EQ(Minimap().IsDragged(), !c.click);
        Release(marker.X + c.dx, marker.Y + c.dy);
        EXPECT_FALSE(Minimap().IsArmed());
        EXPECT_FALSE(Captured());
        EXPECT_EQ(Scroller().IsAutoScrolling(), c.click);
        if (c.click) {
            // A click on the marker acts like one on the picture: it glides to the map point under
            // the release pixel, not the press pixel.
            EXPECT_NEAR(Scroller().GetAutoScrollTarget().x, MapPointAt(marker.X + c.dx, marker.Y + c.dy).x, 0.01f);
            EXPECT_EQ(ViewCentre().x, before.x) << "a click glides, it does not jump";
        }
        Scroller().ScrollTo(CityCore::ScrollMode::Immediate, before);
    }
}

TEST_F(MinimapTest, ADragMovesTheViewAtOnceAlsoOutsideThePicture) {
    Scroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(World().right * 0.5f, World().bottom * 0.5f));
    Step();
    const vux::Vec2F start = ViewCentre();
    const vux::MousePoint marker = MarkerMiddle();
    // One picture pixel spans world width / 200 units across and world height / 100 units down.
    const float unitsPerPixelX = (World().right - World().left) / 200.0f;
    const float unitsPerPixelY = (World().bottom - World().top) / 100.0f;
    Press(marker.X, marker.Y);
    ASSERT_TRUE(Minimap().IsArmed());

    // Each move is measured from the press point, not from the previous move, so the view follows
    // the total offset. For example, (-6, 2) puts it 6 pixels' worth left of the start and 2 down.
    const struct { int dx, dy; } moves[] = {{4, 0}, {-6, 2}, {5, -3}};
    for (const auto& m : moves) {
        MoveTo(marker.X + m.dx, marker.Y + m.dy);
        // The view stands on whole world units.
        EXPECT_NEAR(ViewCentre().x, start.x + static_cast<float>(m.dx) * unitsPerPixelX, 0.5f) << m.dx;
        EXPECT_NEAR(ViewCentre().y, start.y + static_cast<float>(m.dy) * unitsPerPixelY, 0.5f) << m.dy;
        EXPECT_FALSE(Scroller().IsAutoScrolling());
    }
    // Far above the picture: the captured mouse still drags (the view stops at the map's edge).
    MoveTo(marker.X, 300);
    EXPECT_LT(ViewCentre().y, start.y);
    EXPECT_TRUE(Captured());
    Release(marker.X, 300);
    EXPECT_FALSE(Captured());
    EXPECT_FALSE(Scroller().IsAutoScrolling()) << "a release after a drag is no click";
}

TEST_F(MinimapTest, AnArrowKeyOrDeactivationDuringADragStopsIt) {
    // Pass 0 stops the drag with the Up arrow and pass 1 by deactivating the minimap; each pass
    // reactivates it first.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "arrow key" : "deactivated");
        Scroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(World().right * 0.5f, World().bottom * 0.5f));
        Minimap().SetActive(true);
        Step();
        const vux::MousePoint marker = MarkerMiddle();
        Press(marker.X, marker.Y);
        MoveTo(marker.X + 5, marker.Y);
        ASSERT_TRUE(Minimap().IsDragged());
        // This is the view after the 5-pixel drag, which neither a later move nor the release may
        // change.
        const vux::Vec2F dragged = ViewCentre();
        if (way == 0) {
            Minimap().KeyDown(m_context->GetWindow().GetKeyboardInput(), vux::KeyCodeUp);
        } else {
            Minimap().SetActive(false);
        }
        EXPECT_FALSE(Minimap().IsArmed());
        // After the stop, moves leave the view where the drag left it, and the release is not
        // taken as a click.
        MoveTo(marker.X + 12, marker.Y + 4);
        EXPECT_EQ(ViewCentre().x, dragged.x);
        EXPECT_EQ(ViewCentre().y, dragged.y);
        Release(marker.X + 12, marker.Y + 4);
        EXPECT_FALSE(Scroller().IsAutoScrolling());
    }
    // Other keys leave a drag alone.
    Minimap().SetActive(true);
    Step();
    const vux::MousePoint marker = MarkerMiddle();
    Press(marker.X, marker.Y);
    // Enter is not an arrow key, so the marker stays armed until the release below ends the press.
    Minimap().KeyDown(m_context->GetWindow().GetKeyboardInput(), vux::KeyCodeEnter);
    EXPECT_TRUE(Minimap().IsArmed());
    Release(marker.X, marker.Y);
}

TEST_F(MinimapTest, TheSnapshotPanelsButtonsShieldTheMouse) {
    Step();
    // Drawing the snapshot panel gives its button a place before the button is moved.
    m_snapshot->Draw();
    vux::RectF button;
    m_snapshot->GetSnapshotButton().GetRect(button, true);
    // Move the panel's button onto the picture.
    m_snapshot->GetSnapshotButton().GetPlacement().Position = vux::Vec2F(20.0f, 490.0f);
    m_snapshot->GetSnapshotButton().GetPlacement().HorizontalAnchor = vux::AnchorNone;
    m_snapshot->GetSnapshotButton().GetPlacement().VerticalAnchor = vux::AnchorNone;
    m_snapshot->GetSnapshotButton().GetPlacement().Center = vux::Vec2F();
    const vux::MousePoint over{22, 492};
    ASSERT_TRUE(m_snapshot->IsOverButton(over));
    // An enabled snapshot button over the picture makes the minimap report Outside and leave the
    // stamp default, so a release there starts no scroll.
    EXPECT_EQ(Minimap().HitTest(over), MinimapScreen::Hit::Outside);
    EXPECT_EQ(Query(over.X, over.Y).Info.Stamp, vux::DrawStamp{});
    Release(over.X, over.Y);
    EXPECT_FALSE(Scroller().IsAutoScrolling());
    // A disabled button shields nothing.
    m_snapshot->GetSnapshotButton().SetEnabled(false);
    EXPECT_FALSE(m_snapshot->IsOverButton(over));
    EXPECT_EQ(Minimap().HitTest(over), MinimapScreen::Hit::Picture);
}

} // namespace
} // namespace Tidewell
