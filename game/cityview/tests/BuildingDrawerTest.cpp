// Building drawers: planned marker, construction frames, tint and focus, painted pictures, map points and hits; the
// controller following the city model and the task queue.
#include <gtest/gtest.h>

#include <vector>

#include "core/ProgressIndicator.h"
#include "display/graphics/Sprite.h"
#include "display/render/Texture.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "game/cityview/BuildingAgingDrawer.h"
#include "game/cityview/BuildingClickStateDrawer.h"
#include "game/cityview/BuildingCompleteDrawer.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/MapHit.h"
#include "game/cityview/testing/BuildingDrawerFixture.h"
#include "game/cityview/testing/RecordingIndicator.h"
#include "model/city/CityModel.h"
#include "model/map/GroundMap.h"
#include "model/work/PlayActor.h"

namespace Tidewell {
namespace {

using test::BuildingDrawerTest;
using test::TestPlannedTaskOverlay;

using test::RecordingIndicator;
// Keeps the draws made with `texture` when `same` is true, and all other draws when it is false.
// The tests use false to pick out footprint tiles and colour buttons.
std::vector<vux::test::SpriteDraw> DrawsOf(const std::vector<vux::test::SpriteDraw>& draws, const vux::Texture* texture,
                                           bool same) {
    std::vector<vux::test::SpriteDraw> found;
    for (const vux::test::SpriteDraw& draw : draws)
        if ((draw.TexturePointer == texture) == same) found.push_back(draw);
    return found;
}

TEST_F(BuildingDrawerTest, ANewBuildingShowsOnlyItsTintedPlannedMarkerUntilConstructionBegins) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    BuildingDrawer* drawer = DrawerOf(*cottage);
    ASSERT_NE(drawer, nullptr);
    ASSERT_NE(drawer->GetPlannedMarker(), nullptr);
    EXPECT_EQ(drawer->GetPlannedMarker()->GetCell(), (CityCore::CellPos{4, 6}));
    // The planned marker's ghost draws with the building's own strip, so draws with this texture
    // count as pictures and all others as tiles.
    const vux::Texture* strip = drawer->GetSprite().GetTexture().Get();
    const vux::Color tint{10, 200, 30, 255};
    cottage->SetTint(tint);
    Frame();
    {
        vux::test::SpriteDrawRecorder recorder;
        Map().Draw(CityCore::MapDrawMode::Plain);
        // The four footprint tiles and the half-transparent ghost, all in the building's tint; no picture.
        const std::vector<vux::test::SpriteDraw> tiles = DrawsOf(recorder.Draws(), strip, false);
        ASSERT_EQ(tiles.size(), 4u);
        for (const vux::test::SpriteDraw& tile : tiles) EXPECT_EQ(tile.Tint, tint);
        const std::vector<vux::test::SpriteDraw> pictures = DrawsOf(recorder.Draws(), strip, true);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_FLOAT_EQ(pictures[0].Alpha, 0.5f) << "only the marker's ghost";
        EXPECT_EQ(pictures[0].Tint, tint);
    }

    // Any progress above zero counts as begun construction, and the next frame drops the marker.
    cottage->GetBuildState().BuildProgress = 0.25f;
    Frame();
    EXPECT_EQ(drawer->GetPlannedMarker(), nullptr);
    {
        vux::test::SpriteDrawRecorder recorder;
        Map().Draw(CityCore::MapDrawMode::Full);
        // The picture, and over it the five colour buttons of a building that waits for its colour.
        const std::vector<vux::test::SpriteDraw> own = DrawsOf(recorder.Draws(), strip, true);
        ASSERT_EQ(own.size(), 1u);
        // One picture plus five buttons, and draw 0 is the picture, so the buttons are drawn over
        // it.
        EXPECT_EQ(recorder.Draws().size(), 1u + 5u);
        EXPECT_EQ(recorder.Draws()[0].TexturePointer, strip);
        EXPECT_FLOAT_EQ(own[0].Alpha, 1.0f);
        // Progress 0.25 on the four-frame strip gives frame 1, the same mapping the next test
        // walks through.
        EXPECT_EQ(own[0].Frame, 1);
        EXPECT_EQ(own[0].Tint, tint);
    }
    // Once dropped the marker never comes back.
    cottage->GetBuildState().BuildProgress = 0.0f;
    Frame();
    EXPECT_EQ(drawer->GetPlannedMarker(), nullptr);
}

TEST_F(BuildingDrawerTest, ConstructionFramesRunThroughTheStripAndStayOnItsLastFrame) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    BuildingDrawer& drawer = *DrawerOf(*cottage);
    // The case table below assumes a strip of four frames.
    ASSERT_EQ(drawer.GetSprite().GetTexture()->GetFrameCount(), 4);
    struct Case {
        float progress;
        int frame;
    };
    // The frames follow the progress times four, rounded down and capped at the last frame. 0.5
    // gives 2, 0.74 gives 2 (from 2.96), and 1.0 gives 4, held at frame 3.
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 2}, Case{0.74f, 2}, Case{1.0f, 3}}) {
        cottage->GetBuildState().BuildProgress = c.progress;
        Frame();
        EXPECT_EQ(drawer.GetSprite().GetFrameIndex(), c.frame) << "progress " << c.progress;
    }

    // The painted picture has one frame, which stays.
    cottage->GetPaintState().Color = CityCore::ColorRed;
    // The Painted event swaps the strip for the texture kept for the cottage's colour.
    cottage->Fire(&CityCore::BuildingEventSink::Painted);
    const CityObjects::BuildingTextures& textures =
        DrawersContext().GetCityObjects().GetBuildingTextures(*cottage->GetInfo());
    EXPECT_EQ(drawer.GetSprite().GetTexture().Get(), textures.colorTextures.at(CityCore::ColorRed).Get());
    for (const float progress : {0.0f, 1.0f}) {
        cottage->GetBuildState().BuildProgress = progress;
        Frame();
        EXPECT_EQ(drawer.GetSprite().GetFrameIndex(), 0) << "progress " << progress;
    }
    // The sprite sits at the point of the footprint's first cell, 4,6, not at the site position,
    // which is the point of cell 5,7.
    const CityCore::MapPoint origin = City().GetGroundMap()->GetGrid().CellToPoint(4.0, 6.0);
    EXPECT_EQ(drawer.GetSprite().GetPlacement().Position, vux::Vec2F(origin.x, origin.y));
}

TEST_F(BuildingDrawerTest, ABuiltPaintedBuildingStartsInItsColourAndAnUpgradeWithoutMarker) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    cottage->GetBuildState().BuildProgress = 1.0f;
    cottage->GetPaintState().Color = CityCore::ColorBlue;
    const vux::RefCounterPtr<CityCore::Building> upgrade =
        City().GetCityModel()->UpgradeBuilding(cottage.Get(), cottage->GetInfo());
    ASSERT_TRUE(upgrade->GetBuildState().IsUpgrade);
    EXPECT_EQ(DrawerOf(*cottage), nullptr);
    BuildingDrawer* drawer = DrawerOf(*upgrade);
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->GetPlannedMarker(), nullptr) << "an upgrade shows its picture from the start";
    const vux::Texture* strip = drawer->GetSprite().GetTexture().Get();
    Frame();
    {
        vux::test::SpriteDrawRecorder recorder;
        Map().Draw(CityCore::MapDrawMode::Full);
        // A single draw means no colour buttons, and frame 0 is the start of the strip.
        ASSERT_EQ(recorder.Draws().size(), 1u);
        EXPECT_EQ(recorder.Draws()[0].TexturePointer, strip);
        EXPECT_EQ(recorder.Draws()[0].Frame, 0);
    }

    // A building that is built and coloured when its drawer is made shows its colour.
    upgrade->GetBuildState().BuildProgress = 1.0f;
    upgrade->GetPaintState().Color = CityCore::ColorBlue;
    // A drawer made directly, outside the controller, picks its texture from the building's state
    // at construction.
    const vux::RefCounterPtr<BuildingDrawer> again(
        new BuildingDrawer(Map().GetContext(), &DrawersContext(), upgrade.Get()));
    EXPECT_EQ(again->GetSprite().GetTexture().Get(),
              DrawersContext().GetCityObjects().GetBuildingTextures(*upgrade->GetInfo()).colorTextures.at(4).Get());
}

TEST_F(BuildingDrawerTest, AFocusedBuildingIsDrawnWithTheFocusColourAddedOtherwiseInItsTint) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    cottage->GetBuildState().BuildProgress = 1.0f;
    BuildingDrawer& drawer = *DrawerOf(*cottage);
    // With alpha 0.5 the vertex alpha differs per case; the unfocused tint has alpha 129 and gives
    // 64.
    drawer.GetSprite().SetAlpha(0.5f);
    const vux::Color tint{100, 150, 200, 129};
    cottage->SetTint(tint);
    const vux::Color& focus = DrawersContext().GetCityObjects().GetFocusedBuildingAddColor();
    // The focused and unfocused cases must differ, or the check would prove nothing.
    ASSERT_NE(focus, tint);

    struct Case {
        bool focused;
        vux::Color color;
        bool additive;
    };
    // The third case, unfocused again, checks that dropping focus restores the tint and the normal
    // blend.
    for (const Case& c : {Case{false, tint, false}, Case{true, focus, true}, Case{false, tint, false}}) {
        cottage->SetFocused(c.focused);
        Frame();
        vux::test::SpriteDrawRecorder recorder;
        Map().Draw(CityCore::MapDrawMode::Full);
        // The colour buttons over it take no tint of the building.
        const std::vector<vux::test::SpriteDraw> own =
            DrawsOf(recorder.Draws(), drawer.GetSprite().GetTexture().Get(), true);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].Tint, c.color) << "focused " << c.focused;
        EXPECT_EQ(own[0].Additive, c.additive) << "focused " << c.focused;
        // The vertex alpha: the sprite's alpha times the colour's, truncated.
        EXPECT_EQ(drawer.GetSprite().GetRenderState().Color.a, static_cast<int>(0.5f * c.color.a));
    }
}

TEST_F(BuildingDrawerTest, TheDrawerStoresTheBuildingsMapPointsAndStandsForItInHitTests) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    BuildingDrawer& drawer = *DrawerOf(*cottage);
    const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();
    // For the footprint 4,6 to 6,8 the site is the point of cell 5,7 and the marker the point of
    // cell 5,6.
    const CityCore::MapPoint site = grid.CellToPoint(5.0, 7.0);
    const CityCore::MapPoint marker = grid.CellToPoint(5.0, 6.0);
    EXPECT_EQ(cottage->GetSitePosition(), (CityCore::FloatPair{site.x, site.y}));
    EXPECT_EQ(cottage->GetMarkerPosition(), (CityCore::FloatPair{marker.x, marker.y}));
    EXPECT_EQ(cottage->GetWorkSite().GetMapPoint(), cottage->GetSitePosition());

    EXPECT_EQ(drawer.GetLayer(), CityCore::MapLayer::Objects);
    vux::RectI bounds;
    drawer.GetBounds(bounds);
    // The right and bottom edges are exclusive: the footprint covers cells 4 and 5 across and 6
    // and 7 down.
    EXPECT_EQ(bounds, vux::RectI(4, 6, 6, 8));
    // The area covers the footprint with a margin of one cell on each side.
    const vux::RefCounterPtr<AreaHitTestInfo> area(new AreaHitTestInfo(Map(), vux::RectI(3, 5, 7, 9)));
    for (const CityCore::CellPos cell : {CityCore::CellPos{4, 6}, CityCore::CellPos{5, 7}}) {
        // Opposite corners of the footprint both hit the building.
        EXPECT_EQ(area->GetHit(cell).kind, MapHitKind::Building);
        EXPECT_EQ(area->GetHit(cell).building, cottage);
    }
    // Cell 6,7 lies just past the exclusive right edge, so it is empty.
    EXPECT_EQ(area->GetHit({6, 7}).kind, MapHitKind::Empty);
}

TEST_F(BuildingDrawerTest, TheControllerDrawsTheCitysBuildingsWithTheirAgingAndReportsItsProgress) {
    // Both buildings exist before Start, so the controller made there finds them at creation
    // rather than through later events.
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    const vux::RefCounterPtr<CityCore::Building> aged = Add(L"cottage", {10, 6});
    // Neither waits for its colour: no colour buttons.
    for (CityCore::Building* building : {cottage.Get(), aged.Get()})
        building->GetPaintState().SelectColorWaiting = false;
    aged->GetBuildState().BuildProgress = 1.0f;
    // An aging state that has started, with a countdown, is what gives the aged building its aging
    // overlay; the cottage has none.
    aged->GetAgingState().Started = true;
    aged->GetAgingState().Countdown = 3;
    Start();
    ASSERT_NE(DrawerOf(*cottage), nullptr);
    ASSERT_NE(DrawerOf(*aged), nullptr);
    EXPECT_TRUE(Overlays(*cottage).empty());
    EXPECT_NE(Overlay<BuildingAgingDrawer>(*aged), nullptr);

    const vux::RefCounterPtr<RecordingIndicator> indicator(new RecordingIndicator);
    const vux::RefCounterPtr<CityCore::MapDrawer> other(new CityCore::MapDrawer(Map().GetContext()));
    // A second controller over a separate map drawer rebuilds the drawers for every building of
    // the city.
    const vux::RefCounterPtr<BuildingDrawerController> controller(
        new BuildingDrawerController(&DrawersContext(), other.Get(), vux::LoadProgress(indicator.Get(), "")));
    // Progress is reported per building, 1/2 then 2/2, and once more at the end.
    EXPECT_EQ(indicator->values, (std::vector<float>{0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(other->GetLayer(CityCore::MapLayer::Objects).size(), 2u);
    // The only overlay is the aged building's aging overlay; neither building waits for its
    // colour.
    EXPECT_EQ(other->GetLayer(CityCore::MapLayer::BuildingOverlays).size(), 1u);
}

TEST_F(BuildingDrawerTest, RemovingABuildingRemovesItsDrawerAndEveryOverlayOfIt) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> kept = Add(L"cottage", {10, 6});
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    for (CityCore::Building* building : {kept.Get(), cottage.Get()}) {
        building->GetPaintState().Color = CityCore::ColorRed;
        // Completion after the colour is set.
        building->GetBuildState().SetProgress(1.0f, CityCore::CityTime()); // built: a completion overlay
        building->GetAgingState().Started = true;
        building->Fire(&CityCore::BuildingEventSink::AgingStarted);
        building->GetClickState().SetManagement(CityCore::ClickClean, 0.0f);
        City().GetActor()->AddClickManagementTask(vux::RefCounterPtr<CityCore::Building>(building),
                                                  CityCore::ClickClean);
        // Several queued tasks: several planned-task marks.
        for (int k = 0; k < 3; ++k)
            Map().AddItemDrawer(
                vux::RefCounterPtr<TestPlannedTaskOverlay>(new TestPlannedTaskOverlay(DrawerOf(*building))).Get());
    }
    // The building's own drawer plus its overlays: 1 + 8 = 9 drawers to disappear.
    const std::size_t perBuilding = 1 + Overlays(*cottage).size();
    ASSERT_EQ(Overlays(*cottage).size(), 8u)
        << "the colour choice made with the building, completion, aging, request, the request's planned mark and "
           "three more";
    const std::size_t before = DrawerCount();

    City().GetCityModel()->RemoveBuilding(cottage.Get());
    EXPECT_EQ(DrawerOf(*cottage), nullptr);
    EXPECT_TRUE(Overlays(*cottage).empty());
    // Exactly the cottage's drawers go; the other building's stay.
    EXPECT_EQ(DrawerCount(), before - perBuilding);
    EXPECT_NE(DrawerOf(*kept), nullptr);
    EXPECT_EQ(Overlays(*kept).size(), 8u);
}

TEST_F(BuildingDrawerTest, AReloadedQueueDropsEveryPlannedMarkOfEveryBuilding) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    for (int k = 0; k < 2; ++k)
        Map().AddItemDrawer(
            vux::RefCounterPtr<TestPlannedTaskOverlay>(new TestPlannedTaskOverlay(DrawerOf(*cottage))).Get());
    // The same actor's queue is reported reloaded, which drops the planned marks of every
    // building.
    Controller().TasksReloaded(City().GetActor().Get());
    // Only the colour choice of the new building is left.
    for (BuildingExtraDrawer* overlay : Overlays(*cottage))
        EXPECT_EQ(overlay->GetKind(), BuildingExtraKind::SelectColor);
    EXPECT_EQ(Overlays(*cottage).size(), 1u);
    EXPECT_NE(DrawerOf(*cottage), nullptr);
}

} // namespace
} // namespace Tidewell
