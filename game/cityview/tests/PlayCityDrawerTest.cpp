// The city drawer: rebuilding on loads and new decades, and what the area hit test reports for each cell.
#include <gtest/gtest.h>

#include <string>

#include "game/cityview/PlayCityDrawer.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"

namespace Tidewell {
namespace {

constexpr const char* kElements = R"(<ground_elements><Types>
    <Land><Elements><grass><Source>project/Ground/grass</Source></grass></Elements></Land>
    <Beach><Elements><sand><Source>project/Ground/sand</Source></sand></Elements></Beach>
    <Street><Elements><street_h><Source>project/Ground/street</Source><Width>2</Width></street_h></Elements></Street>
    <Plants><Elements><palm><Source>project/Ground/palm</Source></palm></Elements></Plants>
    <DecadeBuildings><Elements><pier><Source>project/Ground/pier</Source><Width>4</Width><Height>3</Height>
        <Frames>3</Frames></pier></Elements></DecadeBuildings>
</Types></ground_elements>)";

// Cells are (column, row) from 0; the file counts from 1. The palm and the
// street share cell (5, 1); the plants come after the street in the file.
constexpr const char* kMap = R"(<TestMap>
    <Traits><MapWidth>2048</MapWidth><MapHeight>1024</MapHeight>
        <GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>
        <GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>
    <DecadeCount>3</DecadeCount>
    <Tiles>
        <Tile><Source>grass</Source><X>1</X><Y>1</Y></Tile>
        <Tile><Source>street_h</Source><X>5</X><Y>2</Y></Tile>
        <Tile><Source>palm</Source><X>6</X><Y>2</Y></Tile>
        <Tile><Source>pier</Source><X>11</X><Y>11</Y></Tile>
        <Tile><Source>sand</Source><FirstDecade>2</FirstDecade><LastDecade>3</LastDecade><X>2</X><Y>7</Y></Tile>
    </Tiles>
</TestMap>)";

class PlayCityDrawerTest : public test::CityViewTest {
protected:
    PlayCityDrawerTest() {
        WriteXml("ground_elements.xml", kElements);
        WriteXml("maps/Test.xml", kMap);
    }
};

TEST_F(PlayCityDrawerTest, ANewLevelKeepsTheDrawersALoadOrANewDecadeRebuildsThem) {
    PlayCityDrawer& drawer = CityDrawer();
    // Each held until compared, so that a rebuilt drawer cannot take a replaced one's address.
    vux::RefCounterPtr<CityCore::MapDrawer> first(&drawer.GetMapDrawer());
    EXPECT_EQ(drawer.GetGroundController().GetView()->GetDecade(), 1);

    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 2);
    EXPECT_EQ(&drawer.GetMapDrawer(), first.Get()) << "a new level of the same decade";

    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 7);
    vux::RefCounterPtr<CityCore::MapDrawer> loaded(&drawer.GetMapDrawer());
    EXPECT_NE(loaded.Get(), first.Get()) << "a loaded game";
    first = nullptr;

    City().SetLevelIndex(11);
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 6);
    EXPECT_NE(&drawer.GetMapDrawer(), loaded.Get()) << "a new decade";
    loaded = nullptr;
    EXPECT_EQ(drawer.GetGroundController().GetView()->GetDecade(), 2);
    // The second decade's beach is on the new map.
    EXPECT_EQ(drawer.CreateAreaHitTestInfo(vux::RectI(1, 6, 2, 7))->GetHit({1, 6}).kind, MapHitKind::Beach);
}

TEST_F(PlayCityDrawerTest, EachCellReportsItsTopmostGroundAndAStreetBeatsPlants) {
    vux::RefCounterPtr<AreaHitTestInfo> hits = CityDrawer().CreateAreaHitTestInfo(vux::RectI(0, 0, 16, 16));
    struct Case {
        CityCore::CellPos cell;
        MapHitKind kind;
        const wchar_t* element;
    };
    const Case cases[] = {
        {{0, 0}, MapHitKind::Land, L"grass"},
        {{4, 1}, MapHitKind::Street, L"street_h"},
        {{5, 1}, MapHitKind::Street, L"street_h"}, // under the palm
        {{10, 10}, MapHitKind::DecadeBuilding, L"pier"},
        {{13, 12}, MapHitKind::DecadeBuilding, L"pier"},
        {{14, 12}, MapHitKind::Empty, nullptr},
        {{1, 6}, MapHitKind::Empty, nullptr},  // the beach of later decades
        {{-1, 0}, MapHitKind::Empty, nullptr}, // outside the rectangle
        {{16, 0}, MapHitKind::Empty, nullptr},
    };
    for (const Case& c : cases) {
        const MapHit& hit = hits->GetHit(c.cell);
        EXPECT_EQ(hit.kind, c.kind) << c.cell.i << "," << c.cell.j;
        if (c.element != nullptr) {
            ASSERT_TRUE(hit.groundTile) << c.cell.i << "," << c.cell.j;
            EXPECT_EQ(hit.groundTile->element->name, c.element) << c.cell.i << "," << c.cell.j;
        } else {
            EXPECT_FALSE(hit.groundTile) << c.cell.i << "," << c.cell.j;
        }
    }
    // The whole map's rectangle comes from the grid.
    EXPECT_EQ(CityDrawer().CreateMapHitTestInfo()->GetRect(), City().GetGroundMap()->GetGrid().GetMapCellRect());
}

TEST_F(PlayCityDrawerTest, PointsOffTheMapOrOnBareGroundHitNoBuilding) {
    ShowWorld(vux::RectF(0.0f, 0.0f, 800.0f, 600.0f));
    for (const vux::MousePoint& point :
         {vux::MousePoint{-500, -500}, vux::MousePoint{10, 10}, vux::MousePoint{400, 300}}) {
        EXPECT_FALSE(CityDrawer().HitTest(point)) << point.X << "," << point.Y;
        EXPECT_FALSE(CityDrawer().IsGirlAt(point)) << point.X << "," << point.Y;
    }
}

TEST_F(PlayCityDrawerTest, APointHitsABuildingOnlyOverItsOwnCells) {
    const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();
    // The street in front of the cottage is (4, 1)-(5, 1); the cottage stands on (4, 2)-(5, 3).
    vux::RefCounterPtr<CityCore::BuildingInfo> cottage;
    ASSERT_TRUE(CityCore::BuildingInfoFactory::Instance().FindInfo(L"cottage", cottage));
    PlayCityDrawer& drawer = CityDrawer();
    const vux::RefCounterPtr<CityCore::Building> building = City().GetCityModel()->AddBuilding(cottage, {4, 2});
    ASSERT_TRUE(building);

    const vux::RectF world(0.0f, 400.0f, 800.0f, 1000.0f);
    ShowWorld(world);
    const auto windowPoint = [&](double column, double row) {
        const CityCore::MapPoint point = grid.CellToPoint(column, row);
        return vux::MousePoint{static_cast<int>(point.x - world.left), static_cast<int>(point.y - world.top)};
    };
    EXPECT_EQ(drawer.HitTest(windowPoint(4.5, 2.5)).Get(), building.Get());
    EXPECT_EQ(drawer.HitTest(windowPoint(5.5, 3.5)).Get(), building.Get());
    // Just in front, where a picture standing on the cells would reach over the street: the street's cell.
    EXPECT_FALSE(drawer.HitTest(windowPoint(4.5, 1.9)));
    EXPECT_EQ(drawer.CreateAreaHitTestInfo(vux::RectI(4, 1, 6, 4))->GetHit({4, 1}).kind, MapHitKind::Street);
    EXPECT_EQ(drawer.CreateAreaHitTestInfo(vux::RectI(4, 1, 6, 4))->GetHit({5, 3}).kind, MapHitKind::Building);
}

} // namespace
} // namespace Tidewell
