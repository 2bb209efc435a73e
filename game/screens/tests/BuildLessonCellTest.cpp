// The building lessons' cell and building: the build cell rounded and pointed at, the lesson's building among those
// built this year, and the plot the arrow marks where the building can stand now.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"
#include "core/ScreenRefCounterPtr.h"
#include "core/TextTable.h"
#include "core/testing/DataFixture.h"
#include "display/window/MouseOverInfo.h"
#include "game/cityview/BuildMarker.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/testing/BuildLessonFixture.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/TutorialLayouts.h"
#include "game/screens/tutorial/LessonRunnerTable.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorScript.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "game/screens/tutorial/runners/ChangeLessonRunners.h"
#include "game/screens/tutorial/runners/MenuLessonRunners.h"
#include "game/screens/tutorial/runners/PlaceLessonRunners.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ContentMutator.h"
#include "model/testing/simulation/PlacementOracle.h"
#include "model/work/PlayActor.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TButtonTheme.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

using test::BuildingPtr;
using test::BuildLessonRunnerTest;
using test::kStageArrows;
using test::Lesson;
using test::RunnerPtr;

// Each case is one lection5 lesson in a single script, started in turn. The arrow, when there is
// one, must sit at the grid point of (arrowColumn, arrowRow). The auto-scroll target must be the
// cell's corner moved right by scrollOffset, which is 243 in every case whose script gives no
// offset.
TEST_F(BuildLessonRunnerTest, TheBuildCellIsRoundedDownAndPointedAtWithTheMapScrolledRightOfIt) {
    const struct {
        const char* keys;
        bool pointed;
        bool arrow;
        int column;
        int row;
        float scrollOffset;
        // Where on the cell the arrow points: the corner, or the middle of the lesson's building standing there.
        double arrowColumn;
        double arrowRow;
    } cases[] = {
        {"", false, false, 0, 0, 0.0f, 0, 0},
        {"<BuildCell>0, 0</BuildCell>", false, false, 0, 0, 0.0f, 0, 0},
        // Rounded down to the cell (0, 0): no cell at all.
        {"<BuildCell>0.9, 0.4</BuildCell>", false, false, 0, 0, 0.0f, 0, 0},
        {"<BuildCell>3.7, 5.2</BuildCell>", true, true, 3, 5, 243.0f, 3, 5},
        {"<BuildCell>-2.5, 4</BuildCell>", true, true, -3, 4, 243.0f, -3, 4},
        {"<BuildCell>3, 5</BuildCell><BuildingArrow>false</BuildingArrow>", true, false, 3, 5, 243.0f, 3, 5},
        {"<BuildCell>3, 5</BuildCell><BuildCellScrollOffset>-40.5</BuildCellScrollOffset>", true, true, 3, 5, -40.5f, 3,
         5},
        // A known type is placed only where it can stand: this map has no street, so nowhere (the plots it can
        // take are BuildPlotLessonTest's).
        {"<BuildCell>3, 5</BuildCell><BuildingId>villa</BuildingId>", true, false, 3, 5, 243.0f, 0, 0},
        {"<BuildCell>3, 5</BuildCell><BuildingId>no_such_type</BuildingId>", true, true, 3, 5, 243.0f, 3, 5},
    };
    std::string script;
    // Lessons are appended in case order, so RunnerAt(i) builds the runner of case i.
    for (const auto& c : cases) script += Lesson("lection5", c.keys);
    WriteScript(script);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.keys);
        // Clears the scroller before each start, so IsAutoScrolling reflects only this runner's
        // start and not a scroll left by the case before.
        ResetScroll();
        const RunnerPtr runner = RunnerAt(i);
        ASSERT_TRUE(runner);
        runner->Start();
        // The corner is computed even for cases without an arrow, because the scroll target is
        // checked against it whenever the cell is pointed at.
        const vux::Vec2F corner = CellCorner(c.column, c.row);
        if (c.arrow) {
            ASSERT_EQ(MapArrows().size(), 1u);
            // For "3.7, 5.2" the cell is (3, 5), so the tip is CellToPoint(3, 5). For "-2.5, 4"
            // rounding down gives column -3, not the -2 that truncation would give.
            const CityCore::MapPoint tip = City().GetGroundMap()->GetGrid().CellToPoint(c.arrowColumn, c.arrowRow);
            EXPECT_EQ(MapArrows()[0].arrow->GetSprite()->GetPlacement().Position, vux::Vec2F(tip.x, tip.y));
            EXPECT_TRUE(MapArrows()[0].mouse) << "a click arrow";
        } else {
            EXPECT_TRUE(MapArrows().empty());
        }
        // Only cases with a usable cell scroll: the empty script, an explicit (0, 0) and a value
        // rounding to (0, 0) all leave the scroller idle.
        EXPECT_EQ(Scroller().IsAutoScrolling(), c.pointed);
        if (c.pointed) {
            EXPECT_EQ(Scroller().GetAutoScrollTarget(), vux::Vec2F(corner.x + c.scrollOffset, corner.y));
        }
        // Stop must remove the arrow whether or not Start made one, so the check after it runs for
        // every case.
        runner->Stop();
        EXPECT_TRUE(MapArrows().empty()) << "the stop clears the arrow";
    }
}

// Four buildings are added, three of them cottages, and the first is moved to last year. By
// default the counted cottages are buildings 1 and 3 in that order: index 0 finds building 1,
// index 1 finds building 3, and index 2 or -1 finds none. With ThisYearBuilding false the list is
// 0, 1, 3, so index 0 gives building 0 and index 1 gives building 1. The type id is matched with
// case, so "Cottage" finds nothing, and neither does a lesson without BuildingId.
TEST_F(BuildLessonRunnerTest, TheLessonsBuildingIsTheIndexedMatchOfItsTypeAmongThoseBuiltThisYear) {
    const struct {
        const char* keys;
        int expected; // index into `buildings`, −1 for none
    } cases[] = {
        {"<BuildingId>cottage</BuildingId>", 1},
        {"<BuildingId>cottage</BuildingId><BuildingIndex>1</BuildingIndex>", 3},
        {"<BuildingId>cottage</BuildingId><BuildingIndex>2</BuildingIndex>", -1},
        {"<BuildingId>cottage</BuildingId><BuildingIndex>-1</BuildingIndex>", -1},
        // Any year: last year's cottage counts.
        {"<BuildingId>cottage</BuildingId><ThisYearBuilding>false</ThisYearBuilding>", 0},
        {"<BuildingId>cottage</BuildingId><BuildingIndex>1</BuildingIndex><ThisYearBuilding>0</ThisYearBuilding>", 1},
        {"<BuildingId>villa</BuildingId>", 2},
        {"<BuildingId>Cottage</BuildingId>", -1},
        {"", -1},
    };
    std::string script;
    for (const auto& c : cases) script += Lesson("lection5", c.keys);
    WriteScript(script);
    const std::vector<BuildingPtr> buildings = {AddBuilding(L"cottage", 10, 30), AddBuilding(L"cottage", 14, 30),
                                                AddBuilding(L"villa", 18, 30), AddBuilding(L"cottage", 24, 30)};
    // Year ThisYear() - 1 puts building 0 outside the this-year filter, while the others keep the
    // build time AddBuilding gives them.
    buildings[0]->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].keys);
        const RunnerPtr runner = RunnerAt(i);
        // FindBuilding is called without Start, so the cast reaches the build runner's own lookup
        // directly; a lesson id mapped to another runner type fails the assert.
        auto* build = dynamic_cast<TutorLessonRunnerBuild*>(runner.Get());
        ASSERT_NE(build, nullptr);
        build->FindBuilding();
        const CityCore::Building* expected =
            cases[i].expected < 0 ? nullptr : buildings[static_cast<std::size_t>(cases[i].expected)].Get();
        EXPECT_EQ(build->GetBuilding(), expected);
    }
}

// Start stops the city clock, and a reported placement both picks the building and starts the
// clock again. Neither the cottage added before Start nor last year's kiosk is taken.
TEST_F(BuildLessonRunnerTest, ThePlayLessonFindsTheFirstRecreationBuildingOfThisYearWhateverItsType) {
    // The fixture's catalogue has no recreation type: the kiosk becomes one.
    UseKioskAsRecreation();
    WriteScript(Lesson("recreation1", "<BuildingId>cottage</BuildingId>"));
    const RunnerPtr runner = Runner(L"recreation1");
    auto* recreation = dynamic_cast<TutorLessonRunnerRecreation1*>(runner.Get());
    ASSERT_NE(recreation, nullptr);
    AddBuilding(L"cottage", 10, 30);
    const BuildingPtr old = AddBuilding(L"kiosk", 14, 30);
    ASSERT_EQ(old->GetCategory(), CityCore::CategoryRecreation);
    // Last year's kiosk has the recreation category but still fails the this-year filter, which
    // the null check after Start confirms.
    old->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));
    recreation->Start();
    EXPECT_EQ(recreation->GetBuilding(), nullptr) << "neither the cottage nor last year's kiosk";
    EXPECT_TRUE(City().GetClock()->IsStopped());
    const BuildingPtr first = AddBuilding(L"kiosk", 18, 30);
    // A second kiosk of this year exists when the placement is reported, yet the reported one, the
    // first at (18, 30), is the one expected.
    AddBuilding(L"kiosk", 22, 30);
    // Reports the placement as the city screen would. The runner is reached through the city
    // view's additional checker, so Start must have installed it.
    CityView().GetAdditionalChecker()->BuildingPlaced(*first->GetInfo(), CityCore::CellPos{18, 30});
    EXPECT_EQ(recreation->GetBuilding(), first.Get());
    EXPECT_FALSE(City().GetClock()->IsStopped()) << "the clock runs once it is placed";
    EXPECT_FALSE(recreation->IsFinished());
    first->GetBuildState().SetProgress(1.0f, CityCore::CityTime(ThisYear(), 0.5f, 600.0f));
    // The finish is compared with IsPaintedEnough after full build progress, so it follows the
    // building's paint state rather than its build state.
    EXPECT_EQ(recreation->IsFinished(), first->IsPaintedEnough());
    recreation->Stop();
}

// A street along row 0 with grass under it, ten cells wide: a cottage (two by two, its builder on the row before
// it) can stand at (0..8, 1).
class BuildPlotLessonTest : public BuildLessonRunnerTest {
protected:
    // Writes ground elements, a small map and a changed buildings XML into the fixture's data, in
    // place of what the base fixture gives for these files.
    BuildPlotLessonTest() {
        WriteXml("ground_elements.xml", R"(<ground_elements><Types>
            <Land><Elements><grass><Source>project/Ground/grass</Source></grass></Elements></Land>
            <Street><Elements><street><Source>project/Ground/street</Source></street></Elements></Street>
            </Types></ground_elements>)");
        std::string tiles;
        // Ten columns, X 1 to 10, each with a street tile on Y 1 and grass on Y 2 and 3, giving
        // one street row with two grass rows behind it.
        for (int column = 1; column <= 10; ++column) {
            const std::string x = "<X>" + std::to_string(column) + "</X>";
            tiles += "<Tile><Source>street</Source>" + x + "<Y>1</Y></Tile>";
            tiles += "<Tile><Source>grass</Source>" + x + "<Y>2</Y></Tile>";
            tiles += "<Tile><Source>grass</Source>" + x + "<Y>3</Y></Tile>";
        }
        // The tiles built above are concatenated into this map XML; the tests reach its grid only
        // through GetGrid.
        WriteXml("maps/Test.xml", R"(<TestMap><Traits><MapWidth>2048</MapWidth><MapHeight>1024</MapHeight>
            <GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>
            <GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>
            <DecadeCount>3</DecadeCount><Tiles>)" +
                                      tiles + "</Tiles></TestMap>");
        // Only the ActorPositions section is replaced. Build 0, -1 puts the builder one row before
        // the building, so a cottage needs the street row just before it.
        WriteXml("buildings_info.xml",
                 CityCore::test::ContentMutator::ReplaceSection(
                     CityCore::test::FixtureBuildingsXml(), "ActorPositions",
                     "<ActorPositions><Build>0, -1</Build><Paint>1, 2</Paint></ActorPositions>\n"));
    }
};

// The script names a plot; last year's buildings may stand on it, or it may lie away from the street. The arrow
// goes to the plot where the build marker shows the building green that lies nearest, chosen when the lesson starts;
// with no such plot anywhere there is no arrow, since the text says the plot it marks is free.
TEST_F(BuildPlotLessonTest, TheArrowMarksAPlotWhereTheBuildingCanStandNow) {
    // scriptColumn/scriptRow is the plot the script names, while column/row is where the arrow and
    // scroll are expected.
    const struct {
        const char* what;
        int scriptColumn;
        int scriptRow;
        std::vector<int> builtColumns; // last year's cottages on row 1
        bool arrow;
        int column;
        int row;
    } cases[] = {
        {"the script's plot is free", 2, 1, {}, true, 2, 1},
        {"last year's cottage stands on it", 2, 1, {1}, true, 3, 1},
        {"it has no street in front", 2, 2, {}, true, 2, 1},
        {"every plot is taken", 2, 1, {0, 2, 4, 6, 8}, false, 2, 1},
    };
    std::string script;
    for (const auto& c : cases)
        script += Lesson("lection5", "<BuildingId>cottage</BuildingId><BuildCell>" + std::to_string(c.scriptColumn) +
                                         ", " + std::to_string(c.scriptRow) + "</BuildCell>");
    WriteScript(script);
    const vux::RefCounterPtr<CityCore::BuildingInfo> cottage = Type(L"cottage");
    const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        // Cottages placed in a case are collected so they can be removed at the end of that case.
        std::vector<BuildingPtr> built;
        for (const int column : c.builtColumns) {
            built.push_back(AddBuilding(L"cottage", column, 1));
            // Marking them as last year's keeps them from being taken as the lesson's own
            // building, so they only occupy plots. A cottage at column 1 covers columns 1 and 2,
            // which blocks plots 1 and 2 and makes 3 the nearest free plot. Cottages at 0, 2, 4, 6
            // and 8 cover columns 0 to 9 and leave none.
            built.back()->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));
        }
        ResetScroll();
        const RunnerPtr runner = RunnerAt(i);
        auto* build = dynamic_cast<TutorLessonRunnerBuild*>(runner.Get());
        ASSERT_NE(build, nullptr);
        build->Start();
        // In the case with every plot taken, (2, 1) is the script's plot and is used only for the
        // scroll check below.
        const CityCore::CellPos plot{c.column, c.row};
        if (c.arrow) {
            ASSERT_EQ(MapArrows().size(), 1u);
            EXPECT_EQ(MapArrows()[0].arrow->GetSprite()->GetPlacement().Position,
                      BuildCellClickPoint(grid, plot, cottage.Get()));
            EXPECT_EQ(build->GetPlotCell(), plot);
            // The build marker at that plot lets the player place it.
            CityView().StartBuildMarker(*cottage);
            ASSERT_NE(CityView().GetBuildMarker(), nullptr);
            CityView().GetBuildMarker()->MoveTo(plot);
            EXPECT_TRUE(CityView().GetBuildMarker()->CanPlace());
            CityView().EndBuildMarker(false);
        } else {
            EXPECT_TRUE(MapArrows().empty());
        }
        const vux::Vec2F corner = CellCorner(c.column, c.row);
        // The scroll target is checked in every case, including the one with no arrow, where it is
        // the script's own plot.
        EXPECT_EQ(Scroller().GetAutoScrollTarget(), vux::Vec2F(corner.x + 243.0f, corner.y)) << "scrolled to it";
        build->Stop();
        // Removing this case's cottages leaves the street free for the next case.
        for (const BuildingPtr& building : built) City().GetCityModel()->RemoveBuilding(building.Get());
    }
}

} // namespace
} // namespace Tidewell
