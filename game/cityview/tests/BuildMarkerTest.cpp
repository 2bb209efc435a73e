// The build marker: where a building may stand, following the mouse, the to-dos a placement touches, the tutorial's
// checker and the claim on the mouse.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "display/context/GameContext.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/BuildMarker.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ContentMutator.h"
#include "model/testing/ModelFixtureData.h"

namespace Tidewell {
namespace {

constexpr const char* kElements = R"(<ground_elements><Types>
    <Land><Elements><grass><Source>project/Ground/grass</Source></grass></Elements></Land>
    <Beach><Elements><sand><Source>project/Ground/sand</Source></sand></Elements></Beach>
    <Street><Elements><street><Source>project/Ground/street</Source></street></Elements></Street>
    <Water><Elements><sea><Source>project/Ground/sea</Source></sea></Elements></Water>
</Types></ground_elements>)";

// One letter per cell, rows from 0 down, columns from 0 across: S street,
// g grass, b sand, w sea, . nothing.
constexpr const char* kGround[] = {
    "SSSSSS..SS",
    "ggggbbggggw",
    "ggggbbggggw",
};

std::string MapXml() {
    std::ostringstream tiles;
    for (int row = 0; row < 3; ++row) {
        // The loop runs to each row's terminator, so row 0 yields ten cells while rows 1 and 2
        // yield eleven; only those lower rows have a sea cell, at column 10.
        for (int column = 0; kGround[row][column] != '\0'; ++column) {
            const char* element = nullptr;
            switch (kGround[row][column]) {
            case 'S':
                element = "street";
                break;
            case 'g':
                element = "grass";
                break;
            case 'b':
                element = "sand";
                break;
            case 'w':
                element = "sea";
                break;
            default:
                // This `continue` applies to the column loop, not the switch. A '.' or any unknown
                // letter therefore writes no Tile. For example, columns 6 and 7 of row 0 are left
                // without ground.
                continue;
            }
            // The file counts cells from 1.
            tiles << "<Tile><Source>" << element << "</Source><X>" << column + 1 << "</X><Y>" << row + 1
                  << "</Y></Tile>";
        }
    }
    // The fixed traits come first and the generated tiles are spliced in after them. A cell such
    // as the sea at row 1, column 10 arrives as X 11, Y 2.
    return R"(<TestMap><Traits><MapWidth>2048</MapWidth><MapHeight>1024</MapHeight>
        <GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>
        <GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>
        <DecadeCount>3</DecadeCount><Tiles>)" +
           tiles.str() + "</Tiles></TestMap>";
}

// Level 1: two cottages done as long as no kiosk comes near them, and three
// lodgings with a kiosk nearby.
std::string LevelsXml() {
    // Both edits rely on the fixture text containing the exact strings searched for. If it does
    // not, `find` returns npos and `std::string::replace` or `insert` throws `std::out_of_range`
    // before any test runs.
    std::string levels = CityCore::test::kLevelsXml;
    const std::string task = "<TaskScript>2 lodging</TaskScript>";
    levels.replace(levels.find(task), task.size(), "<TaskScript>2 cottage FARAWAY kiosk</TaskScript>");
    const std::string end = "</Task>";
    // T2 is inserted right after the first closing `</Task>`, so it becomes the second to-do task.
    // The affected-tasks test expects exactly two tasks and relies on this order.
    levels.insert(levels.find(end) + end.size(),
                  "<Task><Id>T2</Id><TaskScript>3 lodging NEARBY kiosk</TaskScript></Task>");
    return levels;
}

// Keeps every reported task list in arrival order, so a test can count how many reports came and
// compare each one.
class AffectedTasksRecorder : public BuildMarkerEventSink {
public:
    // Each report must name a marker; a null marker fails the test but the list is still recorded.
    void AffectedTasksChanged(BuildMarker* marker, const CityCore::Level::TaskList& tasks) override {
        EXPECT_NE(marker, nullptr);
        events.push_back(tasks);
    }
    std::vector<CityCore::Level::TaskList> events;
};

// Records what the marker passes to the tutorial's checker and answers every placement question
// with `allow`. A test can flip that answer between moves.
class ScriptedChecker : public BuildMarkerAdditionalChecker {
public:
    // Counts the calls and keeps only the latest nearby and faraway lists, overwriting the ones
    // before.
    void ConditionBuildingsChanged(const CityCore::Level::BuildingRefs& nearbyList,
                                   const CityCore::Level::BuildingRefs& farawayList) override {
        ++conditionCalls;
        nearby = nearbyList;
        faraway = farawayList;
    }
    // Stores the asked type's internal name and appends each asked cell. The last entry is
    // therefore the most recent question.
    bool IsPlacementAllowed(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) override {
        askedType = type.InternalName;
        askedCells.push_back(cell);
        return allow;
    }

    bool allow = true;
    int conditionCalls = 0;
    CityCore::Level::BuildingRefs nearby;
    CityCore::Level::BuildingRefs faraway;
    std::wstring askedType;
    std::vector<CityCore::CellPos> askedCells;
};

class BuildMarkerTest : public test::CityViewTest {
protected:
    // The content files are written in the constructor, so every test in this fixture sees the
    // same map, levels and building records.
    BuildMarkerTest() {
        WriteXml("ground_elements.xml", kElements);
        WriteXml("maps/Test.xml", MapXml());
        WriteXml("levels.xml", LevelsXml());
        using CityCore::test::ContentMutator;
        using Edits = ContentMutator::BuildingEdits;
        // The fixture's cottage pictures; a villa of two by two cells that stands on the beach only; a kiosk from
        // the start; builders stand on the row in front of the footprint.
        std::string buildings = ContentMutator::EditBuilding(
            CityCore::test::FixtureBuildingsXml(), "cottage",
            Edits{{"BuildFrames", "4"}, {"AnchorX", "4"}, {"AnchorY", "5"}, {"FancyAnimationFrames", "3"}});
        buildings = ContentMutator::EditBuilding(buildings, "villa",
                                                 Edits{{"AvailableDecade", "1"},
                                                       {"BuildingSizeX", "2"},
                                                       {"BuildingSizeY", "2"},
                                                       {"CanBuildOnLand", "false"},
                                                       {"CanBuildOnBeach", "true"}});
        buildings = ContentMutator::EditBuilding(buildings, "kiosk", Edits{{"AvailableDecade", "1"}});
        // The Build offset 0, -1 is what puts builders on the row in front of the footprint. The
        // placement cases below therefore check for street on row j-1.
        buildings = ContentMutator::ReplaceSection(buildings, "ActorPositions",
                                                   "<ActorPositions><Build>0, -1</Build><Demolish>-1, 0</Demolish>"
                                                   "<Paint>1, 2</Paint><Clean>2, 0.5</Clean><Deliver>0, 3</Deliver>"
                                                   "</ActorPositions>\n");
        WriteXml("buildings_info.xml", buildings);
    }

    // Looks up the building record by its internal name through the factory's single shared
    // instance.
    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const std::wstring& id) {
        return CityCore::BuildingInfoFactory::Instance().GetInfo(id);
    }

    // The marker works on the fixture's drawers context and city drawer. When no tasks are given,
    // the list is empty, so no task lists are reported.
    vux::RefCounterPtr<BuildMarker> MakeMarker(const std::wstring& type, const BuildMarker::TaskList& tasks = {}) {
        return vux::RefCounterPtr<BuildMarker>(new BuildMarker(&DrawersContext(), &CityDrawer(), *Type(type), tasks));
    }

    // Adds the building at the given cell and completes its construction at the current city time.
    // Tasks then count it as standing.
    vux::RefCounterPtr<CityCore::Building> AddFinished(const std::wstring& type, CityCore::IntPair position) {
        vux::RefCounterPtr<CityCore::Building> building = City().GetCityModel()->AddBuilding(Type(type), position);
        const CityCore::CityTime now = City().GetClock()->GetCityTime();
        building->GetBuildState().SetProgress(1.0f, now);
        // A paintable building counts once it has its colour.
        if (!building->IsPaintedEnough()) {
            building->GetPaintState().ChooseColor(CityCore::ColorRed);
            building->GetPaintState().SetProgress(1.0f, now);
        }
        return building;
    }

    // Reads the drawer's per-cell flags row by row, with j outer. The order is (0,0), (1,0),
    // (0,1), (1,1). So "FxFx" means the right-hand column is blocked in both rows.
    static std::string FreeFlags(const BuildMarker& marker) {
        std::string flags;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) flags += marker.GetDrawer().IsCellFree(i, j) ? 'F' : 'x';
        return flags;
    }
};

TEST_F(BuildMarkerTest, ATwoByTwoNeedsStreetOnBothCellsInFrontAndGroundItsRecordAllows) {
    struct Case {
        const wchar_t* type;
        CityCore::CellPos cell;
        // Cells (0,0) (1,0) (0,1) (1,1) of the footprint: F free, x blocked.
        const char* flags;
    };
    // Example: a cottage at (3,1) covers columns 3 and 4 on rows 1 and 2. Column 4 is sand in both
    // rows, giving "FxFx". The beach-only villa at (3,1) gets the mirror image "xFxF", and at
    // (2,1) all four cells are grass, giving "xxxx".
    const Case cases[] = {
        {L"cottage", {0, 1}, "FFFF"}, // street at (0,0) and (1,0), grass below
        {L"cottage", {2, 1}, "FFFF"},
        {L"cottage", {3, 1}, "FxFx"}, // sand on the right: a cottage needs land
        {L"cottage", {5, 1}, "xxxx"}, // no street at (6,0)
        {L"cottage", {7, 1}, "xxxx"}, // no street at (7,0)
        {L"cottage", {8, 1}, "FFFF"},
        {L"cottage", {9, 1}, "xxxx"}, // street at (9,0) but not at (10,0); sea and nothing below
        {L"cottage", {0, 2}, "xxxx"}, // grass in front
        {L"cottage", {0, 0}, "xxxx"}, // nothing in front, street under it
        {L"villa", {3, 1}, "xFxF"},   // beach only
        {L"villa", {4, 1}, "FFFF"},
        {L"villa", {2, 1}, "xxxx"},
    };
    // Each case uses a fresh marker, so no flags carry over from the case before.
    for (const Case& c : cases) {
        vux::RefCounterPtr<BuildMarker> marker = MakeMarker(c.type);
        marker->MoveTo(c.cell);
        SCOPED_TRACE(testing::Message() << vux::WideToUtf8(c.type) << " at " << c.cell.i << "," << c.cell.j);
        // MoveTo keeps the requested cell as given, even where placement is refused.
        EXPECT_EQ(marker->GetCell(), c.cell);
        EXPECT_EQ(FreeFlags(*marker), c.flags);
        // Placement is allowed only when all four cells are free; one blocked cell is enough to
        // refuse it.
        EXPECT_EQ(marker->CanPlace(), std::string(c.flags) == "FFFF");
    }
}

TEST_F(BuildMarkerTest, TheFlagsFollowTheMarkerFromPlaceToPlace) {
    vux::RefCounterPtr<BuildMarker> marker = MakeMarker(L"cottage");
    // Going back and forth twice shows that the flags are recomputed on each move rather than
    // accumulated. The blocked column at (3,1) does not linger at (0,1).
    for (int k = 0; k < 2; ++k) {
        marker->MoveTo({0, 1});
        EXPECT_TRUE(marker->CanPlace());
        marker->MoveTo({3, 1});
        EXPECT_FALSE(marker->CanPlace());
        EXPECT_EQ(FreeFlags(*marker), "FxFx");
    }
}

TEST_F(BuildMarkerTest, TheFootprintCentresOnTheMouseAndHalvesRoundUp) {
    // One window pixel is one world unit; the window shows the bottom of the map.
    ShowWorld(vux::RectF(0.0f, 424.0f, 800.0f, 1024.0f));
    // The grid's cell-to-point conversion is used to place the mouse exactly at a fractional cell
    // position.
    const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();
    struct Case {
        const wchar_t* type;
        float column;
        float row;
        CityCore::CellPos cell;
    };
    // The expected cells fit taking half the footprint off the mouse position and rounding to the
    // nearest cell. For example, a cottage at (5.25, 5.75) gives 4.25 and 4.75, which round to 4
    // and 5. At (5.5, 5.5) both values are 4.5 and round up to 5.
    const Case cases[] = {
        // A two-by-two centred on the middle of a cell lies halfway: it rounds up.
        {L"cottage", 5.5f, 5.5f, {5, 5}},
        {L"cottage", 5.25f, 5.75f, {4, 5}},
        {L"cottage", 4.75f, 5.25f, {4, 4}},
        // A single cell is the cell under the mouse.
        {L"kiosk", 5.5f, 5.5f, {5, 5}},
        {L"kiosk", 4.75f, 5.25f, {4, 5}},
    };
    vux::MouseInput& mouse = DrawersContext().GetScreen()->GetContext().GetWindow().GetMouseInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << vux::WideToUtf8(c.type) << " at " << c.column << "," << c.row);
        const CityCore::MapPoint world = grid.CellToPoint(c.column, c.row);
        // The window shows world y from 424 down, so the window row is the world y less 424. The x
        // value carries over unchanged.
        const vux::MousePoint point{static_cast<int>(world.x), static_cast<int>(world.y) - 424};
        // No button is held, so the entry only sets the pointer position.
        const bool buttons[vux::MouseButtonCount] = {};
        mouse.OnEnter(buttons, point.X, point.Y);
        const CityCore::FloatPair fraction = CityDrawer().WindowPointToCellFraction(point);
        // The exact round trip is asserted first, so any wrong cell below can only come from the
        // marker's own rounding.
        ASSERT_EQ(fraction.first, c.column);
        ASSERT_EQ(fraction.second, c.row);

        vux::RefCounterPtr<BuildMarker> marker = MakeMarker(c.type);
        // Update reads the current mouse position and moves the marker to the cell it gives.
        marker->Update();
        EXPECT_EQ(marker->GetCell(), c.cell);
        // Leaving resets the pointer so that the next case enters afresh.
        mouse.OnLeave();
    }
}

TEST_F(BuildMarkerTest, AffectedTasksAreReportedOnEnteringAndEmptyOnLeavingAndTheTintsFollow) {
    const vux::RefCounterPtr<CityCore::Building> left = AddFinished(L"cottage", {20, 20});
    const vux::RefCounterPtr<CityCore::Building> below = AddFinished(L"cottage", {20, 24});
    const vux::RefCounterPtr<CityCore::Building> villa = AddFinished(L"villa", {26, 22});
    CityCore::Level& level = *City().GetLevel();
    CityCore::Level::TaskList tasks;
    level.GetTodoTasks(tasks);
    // Both tasks exist. T1 is already met, because the two finished cottages stand and no kiosk
    // has been built.
    ASSERT_EQ(tasks.size(), 2u);
    ASSERT_TRUE(level.IsTodoDone(tasks[0]));

    // The kiosk marker is given the level's to-do tasks, so it can report which of them a
    // placement at its cell would touch.
    vux::RefCounterPtr<BuildMarker> marker = MakeMarker(L"kiosk", tasks);
    EXPECT_TRUE(marker->GetDrawer().ShowsNearbyArea());
    AffectedTasksRecorder recorder;
    marker->AddEventSink(&recorder);
    ScriptedChecker checker;
    marker->SetAdditionalChecker(&checker);

    // The lists are those of the place the marker leaves: they come one move late.
    marker->MoveTo({24, 22});
    // After the first move nothing is reported and the faraway list is still empty. The lists
    // belong to the place the marker came from, and it came from nowhere.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(marker->GetDrawer().GetFarawayBuildings().empty());
    // The second move at the same cell reports the lists for (24,22). Only T1 is named; T2 counts
    // lodgings, and none are built.
    marker->MoveTo({24, 22});
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0], CityCore::Level::TaskList{tasks[0]});
    EXPECT_EQ(marker->GetAffectedTasks(), CityCore::Level::TaskList{tasks[0]});
    // The cottages the kiosk would break leave NEARBY for FARAWAY; the villa stays NEARBY.
    const BuildMarkerDrawer& drawer = marker->GetDrawer();
    EXPECT_EQ(drawer.GetNearbyBuildings(), CityCore::Level::BuildingRefs{villa});
    EXPECT_EQ(checker.nearby, drawer.GetNearbyBuildings());
    EXPECT_EQ(checker.faraway, drawer.GetFarawayBuildings());
    // The checker is told the building lists once per move, which makes two calls after two moves.
    EXPECT_EQ(checker.conditionCalls, 2);
    // Buildings in the nearby list are tinted green. The cottages that move to faraway are tinted
    // red.
    EXPECT_EQ(villa->GetTint(), drawer.GetNearbyGreenColor());
    EXPECT_EQ(left->GetTint(), drawer.GetNearbyRedColor());
    EXPECT_EQ(below->GetTint(), drawer.GetNearbyRedColor());

    // Staying brings no new event.
    marker->MoveTo({24, 22});
    // The first move away still reports nothing new, because lists lag one move behind.
    marker->MoveTo({2, 1});
    EXPECT_EQ(recorder.events.size(), 1u);
    // The second move at (2,1) reports an empty list, since no building is near that cell. All
    // tints are cleared.
    marker->MoveTo({2, 1});
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_TRUE(recorder.events[1].empty());
    for (const auto& building : {left, below, villa}) EXPECT_EQ(building->GetTint(), BuildMarkerDrawer::kUntinted);

    // Back again, and then the marker goes: every building is white again.
    marker->MoveTo({24, 22});
    marker->MoveTo({24, 22});
    EXPECT_EQ(left->GetTint(), drawer.GetNearbyRedColor());
    // The sink is detached before the marker is released, so no report reaches the recorder while
    // the marker goes.
    marker->RemoveEventSink(&recorder);
    // Dropping the test's reference releases the marker, and that release takes the tints away.
    marker = nullptr;
    for (const auto& building : {left, below, villa}) EXPECT_EQ(building->GetTint(), BuildMarkerDrawer::kUntinted);
}

TEST_F(BuildMarkerTest, ARefusingCheckerBlocksEveryCellWhateverTheGround) {
    vux::RefCounterPtr<BuildMarker> marker = MakeMarker(L"cottage");
    ScriptedChecker checker;
    marker->SetAdditionalChecker(&checker);
    // At (0,1) the ground allows a cottage, so the checker is asked and its yes decides the
    // result.
    marker->MoveTo({0, 1});
    EXPECT_TRUE(marker->CanPlace());
    // The checker receives the building type and the marker's cell.
    EXPECT_EQ(checker.askedType, L"cottage");
    ASSERT_FALSE(checker.askedCells.empty());
    EXPECT_EQ(checker.askedCells.back(), (CityCore::CellPos{0, 1}));

    checker.allow = false;
    // CanPlace asks the checker again without a move, so a refusal takes effect immediately.
    EXPECT_FALSE(marker->CanPlace()) << "clicks fail at once";
    marker->MoveTo({2, 1});
    // (2,1) is fully free by ground in the first test, yet a refusal marks every cell blocked and
    // the drawer as blocked.
    EXPECT_EQ(FreeFlags(*marker), "xxxx");
    EXPECT_TRUE(marker->GetDrawer().IsBlocked());
    EXPECT_EQ(checker.askedCells.back(), (CityCore::CellPos{2, 1}));

    checker.allow = true;
    marker->MoveTo({2, 1});
    EXPECT_EQ(FreeFlags(*marker), "FFFF");
    // Passing null removes the checker, after which placement depends on the ground alone.
    marker->SetAdditionalChecker(nullptr);
    EXPECT_TRUE(marker->CanPlace());
}

TEST_F(BuildMarkerTest, WhileAMarkerLivesItClaimsEveryPointOfTheCityScreen) {
    CityScreen().SetActive(true);
    // A frame under way: nothing drawn before the first frame claims anything.
    Renderer().FrameNumber = 3;
    // The mouse input belongs to the window behind the city screen, so it is the object that
    // answers which drawing lies under a point.
    vux::MouseInput& mouse = DrawersContext().GetScreen()->GetContext().GetWindow().GetMouseInput();
    vux::RefCounterPtr<BuildMarker> marker = MakeMarker(L"cottage");
    marker->MoveTo({0, 1});
    marker->GetDrawer().Draw();
    // Drawing gives the drawer a stamp; mouse queries return the stamp of whatever claims a point.
    const vux::DrawStamp stamp = marker->GetDrawer().GetDrawStamp();
    ASSERT_NE(stamp, vux::DrawStamp::NeverDrawn());
    // The points include both window corners and one well outside the window. All of them report
    // the marker's stamp.
    for (const vux::MousePoint& point : {vux::MousePoint{0, 0}, vux::MousePoint{799, 599}, vux::MousePoint{-40, 900}})
        EXPECT_EQ(mouse.QueryMouseOver(point), stamp) << point.X << "," << point.Y;
    marker = nullptr;
    // Once the marker is released, a point inside the window no longer reports its stamp.
    EXPECT_NE(mouse.QueryMouseOver(vux::MousePoint{10, 10}), stamp);
    // The screen is set inactive again at the end of the test.
    CityScreen().SetActive(false);
}

} // namespace
} // namespace Tidewell
