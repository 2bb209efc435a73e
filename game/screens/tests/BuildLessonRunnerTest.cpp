// The building lessons: the lesson's building and cell, following the build menu, when each lesson is finished, the
// placement rule of the distance lessons, and the build marker's checker put in and taken out again.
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
#include "game/cityview/TutorScreen.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "game/screens/hud/CityUIScreen.h"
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
#include "model/city/BankAccount.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/ContentMutator.h"
#include "model/testing/simulation/PlacementOracle.h"
#include "model/work/PlayActor.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TButtonTheme.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

using BuildingPtr = vux::RefCounterPtr<CityCore::Building>;
using RunnerPtr = vux::RefCounterPtr<TutorLessonRunner>;

// One control arrow for stage 0 and two for stage 1, so that the count tells the stage.
constexpr const char* kStageArrows =
    "<Arrow><Position>10, 10</Position></Arrow>"
    "<Arrow1><Position>20, 20</Position></Arrow1><Arrow1><Position>30, 30</Position></Arrow1>";

// The game screen with its build menu, the tutorial's guard over it and a script the test writes.
class BuildLessonRunnerTest : public test::GameScreensTest {
protected:
    // Writes the three pictures and the tutorial layout into the program folder when the fixture
    // is built. The guard screen that reads them is only made later, on the first call to Guard().
    BuildLessonRunnerTest() {
        WritePicture("gfx/arrow", 64, 64);
        WritePicture("gfx/mouse", 24, 32);
        WritePicture("gfx/denied", 32, 32);
        WriteTutorLayout(TutorScreensXml(test::TutorArrowsXml() + test::TutorGuardXml()));
    }
    // Releases the guard screen in the destructor body, so it goes while the game and screens of
    // the base fixture it was made with still exist.
    ~BuildLessonRunnerTest() override { m_guard = nullptr; }

    // The lessons (children of <Script>); to be written before the guard is made.
    void WriteScript(const std::string& lessons) {
        // The lessons are inserted after the "<project>" tag under Tutorial/Script. Each test
        // calls this once, before its first Guard(), Runner or RunnerAt call.
        InsertIntoProject("<project>", "<Tutorial><Script>" + lessons + "</Script></Tutorial>");
    }
    TutorialGuardScreen& Guard() {
        // Made on first use and kept for the rest of the test. Every runner a test makes therefore
        // shares this one guard, its lesson list and its arrows screen.
        if (!m_guard) m_guard = new TutorialGuardScreen(GameManager(), Game(), vux::LoadProgress());
        return *m_guard;
    }
    // The runner of the script's lesson at `index`, as the guard would make it.
    RunnerPtr RunnerAt(std::size_t index) {
        // Lessons keep script order, so a test whose script repeats an id (such as lection5 or
        // hotel2) reaches each copy by its position.
        const TutorLessonList& lessons = Guard().GetLessons();
        EXPECT_LT(index, lessons.size());
        // An index past the end records a failure and gives nullptr, so the caller's ASSERT_TRUE
        // ends the case instead of reading past the list.
        return index < lessons.size() ? CreateLessonRunner(&Guard(), lessons[index]) : nullptr;
    }
    RunnerPtr Runner(const std::wstring& id) {
        // Used where the script holds the id once; tests that repeat an id use RunnerAt instead.
        const vux::RefCounterPtr<TutorLesson> lesson = FindLessonById(Guard().GetLessons(), id);
        EXPECT_TRUE(lesson) << "no lesson " << vux::WideToUtf8(id);
        return CreateLessonRunner(&Guard(), lesson);
    }

    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const wchar_t* id) {
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        // The catalogue singleton fills `type` through its out parameter; the result is returned
        // as it was filled.
        CityCore::BuildingInfoFactory::Instance().GetInfo(id, type);
        return type;
    }
    BuildingPtr AddBuilding(const wchar_t* type, int column, int row) {
        // Adds the building straight to the city model at the given cell. No build marker and no
        // placement check is involved, and the lesson's checker hears nothing, so tests that need
        // the placement reported call BuildingPlaced themselves.
        return City().GetCityModel()->AddBuilding(Type(type), CityCore::IntPair{column, row});
    }
    // Tests move a building into last year by setting its build time to ThisYear() - 1; buildings
    // left alone count as this year's.
    int ThisYear() { return City().GetBuildingOffice()->GetCurrentYear(); }

    ::Tidewell::CityScreen& CityView() { return Game().GetCityScreen(); }
    BuildingMenuScreen& Menu() { return *Game().GetHud().GetBuildingMenuScreen(); }
    BuildingChoicePanel& Panel() { return Menu().GetChoicePanel(); }
    // As a click on the category's button does.
    void ToggleMenu(CityCore::BuildingCategory category) {
        Panel().Toggle(category);
        Menu().Refresh();
    }
    vux::TButton* MenuButton(const wchar_t* name) {
        vux::RefCounterPtr<vux::TButton> button;
        // Searches the menu's object tree by name and gives nullptr when no such button exists,
        // for instance before the menu is open on the category that shows it.
        return vux::FindTObjectRecursive(Menu().GetTObjectList(), name, button) ? button.Get() : nullptr;
    }
    // Control arrows belong to the menu and buttons, map arrows to cells of the city. kStageArrows
    // makes the control arrow count show which stage a menu lesson is in.
    const std::vector<TutorArrow>& ControlArrows() { return Guard().GetArrowsScreen().GetControlArrows(); }
    const std::vector<TutorArrow>& MapArrows() { return Guard().GetArrowsScreen().GetMapArrows(); }
    // The scroller whose auto-scroll target the build-cell tests compare against a cell's corner.
    CityCore::GroundScroller& Scroller() { return CityView().GetScroller(); }
    // Ends any automatic scroll, so that the next one is seen.
    void ResetScroll() { Scroller().ScrollTo(CityCore::ScrollMode::Immediate, Scroller().GetMiddlePoint()); }
    // Rewrites the catalogue with the kiosk in the recreation category.
    void UseKioskAsRecreation() {
        // Reads the catalogue from the program folder, changes only the kiosk's BuildingCategory
        // and writes the result back. The play test calls this before it writes its script and
        // makes any runner.
        const std::filesystem::path file = m_program.Path() / "data/xml/buildings_info.xml";
        std::ifstream in(file);
        const std::string catalogue((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteXml("buildings_info.xml", CityCore::test::ContentMutator::EditBuilding(
                                           catalogue, "kiosk", {{"BuildingCategory", "recreation"}}));
    }
    vux::Vec2F CellCorner(int column, int row) {
        // Gives the map point of a cell through the ground map's grid, the same map coordinates
        // the arrows' sprites and the scroll target use.
        const CityCore::MapPoint point = City().GetGroundMap()->GetGrid().CellToPoint(column, row);
        return vux::Vec2F(point.x, point.y);
    }

    // Null until Guard() is first called; cleared again in the destructor.
    vux::ScreenRefCounterPtr<TutorialGuardScreen> m_guard;
};

std::string Lesson(const std::string& id, const std::string& keys = "") {
    return "<Lesson><Id>" + id + "</Id>" + keys + "</Lesson>";
}

// ---------------------------------------------------------------------------------------------------------------
// The lesson's cell and building
// ---------------------------------------------------------------------------------------------------------------

TEST_F(BuildLessonRunnerTest, TheBuildCellIsRoundedDownAndPointedAtWithTheMapScrolledRightOfIt) {
    // One row per lesson in the script, in the same order, so row i is checked on the runner at
    // index i. `pointed` expects an auto scroll and `arrow` expects one map arrow; the arrow
    // fields are only read when `arrow` is true.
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
    // Every row uses the id lection5, which TheLessonIdsChooseTheirRunners shows to make a Diner3
    // runner. The keys alone tell the rows apart.
    for (const auto& c : cases) script += Lesson("lection5", c.keys);
    WriteScript(script);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.keys);
        // Ends the scroll left by the previous row, so IsAutoScrolling reflects only this runner's
        // start.
        ResetScroll();
        const RunnerPtr runner = RunnerAt(i);
        ASSERT_TRUE(runner);
        runner->Start();
        // The cell is rounded down, not truncated: "3.7, 5.2" gives (3, 5) and "-2.5, 4" gives
        // (-3, 4). "0.9, 0.4" rounds to (0, 0), which the test expects to mean no cell at all, the
        // same as a missing key.
        const vux::Vec2F corner = CellCorner(c.column, c.row);
        if (c.arrow) {
            ASSERT_EQ(MapArrows().size(), 1u);
            // The arrow columns and rows are whole numbers in every row of the table, so the
            // expected tip is the cell's corner. With an unknown type such as no_such_type the
            // runner still points there.
            const CityCore::MapPoint tip = City().GetGroundMap()->GetGrid().CellToPoint(c.arrowColumn, c.arrowRow);
            EXPECT_EQ(MapArrows()[0].arrow->GetSprite()->GetPlacement().Position, vux::Vec2F(tip.x, tip.y));
            EXPECT_TRUE(MapArrows()[0].mouse) << "a click arrow";
        } else {
            EXPECT_TRUE(MapArrows().empty());
        }
        // A villa on this street-less map gets a scroll but no arrow, since no plot fits it.
        EXPECT_EQ(Scroller().IsAutoScrolling(), c.pointed);
        if (c.pointed) {
            // Only x moves by the offset. With no BuildCellScrollOffset key the table expects 243,
            // so a corner at x = 100 would give a target at 343; with the key, the key's value
            // (-40.5) is used instead.
            EXPECT_EQ(Scroller().GetAutoScrollTarget(), vux::Vec2F(corner.x + c.scrollOffset, corner.y));
        }
        runner->Stop();
        // Stop must leave no arrow behind, or the next row would count this row's arrow as its
        // own.
        EXPECT_TRUE(MapArrows().empty()) << "the stop clears the arrow";
    }
}

TEST_F(BuildLessonRunnerTest, TheLessonsBuildingIsTheIndexedMatchOfItsTypeAmongThoseBuiltThisYear) {
    // Positions in the script match positions in the table. `expected` points into `buildings`
    // below.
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
    // Traced through the table: with the default index 0 the lesson finds buildings[1], with index
    // 1 buildings[3], and with 2 or -1 nothing. With ThisYearBuilding false or 0 all three
    // cottages count, so index 0 finds buildings[0] and index 1 buildings[1]. "Cottage" finds
    // nothing because ids are matched with case, and no key at all finds nothing.
    buildings[0]->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].keys);
        const RunnerPtr runner = RunnerAt(i);
        // Every row's runner must be a TutorLessonRunnerBuild. FindBuilding is called directly,
        // without Start, so nothing else the runner does at start affects the result.
        auto* build = dynamic_cast<TutorLessonRunnerBuild*>(runner.Get());
        ASSERT_NE(build, nullptr);
        build->FindBuilding();
        const CityCore::Building* expected =
            cases[i].expected < 0 ? nullptr : buildings[static_cast<std::size_t>(cases[i].expected)].Get();
        EXPECT_EQ(build->GetBuilding(), expected);
    }
}

TEST_F(BuildLessonRunnerTest, ThePlayLessonFindsTheFirstRecreationBuildingOfThisYearWhateverItsType) {
    // The fixture's catalogue has no recreation type: the kiosk becomes one.
    UseKioskAsRecreation();
    WriteScript(Lesson("recreation1", "<BuildingId>cottage</BuildingId>"));
    const RunnerPtr runner = Runner(L"recreation1");
    auto* recreation = dynamic_cast<TutorLessonRunnerRecreation1*>(runner.Get());
    ASSERT_NE(recreation, nullptr);
    // A this-year cottage, which is not in the recreation category.
    AddBuilding(L"cottage", 10, 30);
    const BuildingPtr old = AddBuilding(L"kiosk", 14, 30);
    ASSERT_EQ(old->GetCategory(), CityCore::CategoryRecreation);
    // Moved to last year, so this kiosk is recreation but not of this year.
    old->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));
    // Start finds neither building and stops the clock while the lesson waits for a placement.
    recreation->Start();
    EXPECT_EQ(recreation->GetBuilding(), nullptr) << "neither the cottage nor last year's kiosk";
    EXPECT_TRUE(City().GetClock()->IsStopped());
    const BuildingPtr first = AddBuilding(L"kiosk", 18, 30);
    // Both new kiosks are this year's, but only the one at (18, 30) is reported as placed. The
    // runner is expected to take that one even though its script names cottage.
    AddBuilding(L"kiosk", 22, 30);
    CityView().GetAdditionalChecker()->BuildingPlaced(*first->GetInfo(), CityCore::CellPos{18, 30});
    EXPECT_EQ(recreation->GetBuilding(), first.Get());
    // The clock runs again once the lesson has its building.
    EXPECT_FALSE(City().GetClock()->IsStopped()) << "the clock runs once it is placed";
    EXPECT_FALSE(recreation->IsFinished());
    // The building is built fully. The expected finish is whatever the building's own
    // IsPaintedEnough says, rather than a fixed value.
    first->GetBuildState().SetProgress(1.0f, CityCore::CityTime(ThisYear(), 0.5f, 600.0f));
    EXPECT_EQ(recreation->IsFinished(), first->IsPaintedEnough());
    recreation->Stop();
}

// A street along row 0 with grass under it, ten cells wide: a cottage (two by two, its builder on the row before
// it) can stand at (0..8, 1).
class BuildPlotLessonTest : public BuildLessonRunnerTest {
protected:
    BuildPlotLessonTest() {
        // One land type (grass) and one street type (street) for the tiles below.
        WriteXml("ground_elements.xml", R"(<ground_elements><Types>
            <Land><Elements><grass><Source>project/Ground/grass</Source></grass></Elements></Land>
            <Street><Elements><street><Source>project/Ground/street</Source></street></Elements></Street>
            </Types></ground_elements>)");
        std::string tiles;
        // Tile X runs 1..10. Y 1 is street and Y 2 and 3 are grass, which gives the single street
        // row and the ground behind it that the comment above the class describes.
        for (int column = 1; column <= 10; ++column) {
            const std::string x = "<X>" + std::to_string(column) + "</X>";
            tiles += "<Tile><Source>street</Source>" + x + "<Y>1</Y></Tile>";
            tiles += "<Tile><Source>grass</Source>" + x + "<Y>2</Y></Tile>";
            tiles += "<Tile><Source>grass</Source>" + x + "<Y>3</Y></Tile>";
        }
        WriteXml("maps/Test.xml", R"(<TestMap><Traits><MapWidth>2048</MapWidth><MapHeight>1024</MapHeight>
            <GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>
            <GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>
            <DecadeCount>3</DecadeCount><Tiles>)" +
                                      tiles + "</Tiles></TestMap>");
        // Replaces the fixture catalogue's ActorPositions section. The Build offset (0, -1) puts
        // the builder on the row in front of the building, which is the street row for buildings
        // in row 1.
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
    // Traced with a two-by-two cottage. A last-year cottage at column 1 covers columns 1 and 2, so
    // (2, 1) and (0, 1) both overlap it and the nearest free plot is (3, 1). The script's (2, 2)
    // has no street before it, so (2, 1) is taken. Cottages at 0, 2, 4, 6 and 8 cover columns 0 to
    // 9, which leaves no plot and no arrow.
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
        std::vector<BuildingPtr> built;
        for (const int column : c.builtColumns) {
            built.push_back(AddBuilding(L"cottage", column, 1));
            // Set to last year so these cottages only take up ground; the lesson does not take
            // them as its own building.
            built.back()->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));
        }
        ResetScroll();
        const RunnerPtr runner = RunnerAt(i);
        auto* build = dynamic_cast<TutorLessonRunnerBuild*>(runner.Get());
        ASSERT_NE(build, nullptr);
        build->Start();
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
        // In the every-plot-taken case the scroll still goes to the script's (2, 1). In the
        // no-street case it goes to the chosen (2, 1), not the script's (2, 2).
        EXPECT_EQ(Scroller().GetAutoScrollTarget(), vux::Vec2F(corner.x + 243.0f, corner.y)) << "scrolled to it";
        build->Stop();
        // Clears the street for the next case.
        for (const BuildingPtr& building : built) City().GetCityModel()->RemoveBuilding(building.Get());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// When each lesson is finished
// ---------------------------------------------------------------------------------------------------------------

// The states a lesson's building goes through, and which lessons each one finishes.
TEST_F(BuildLessonRunnerTest, EachPlacingLessonIsFinishedByTheStateOfItsBuilding) {
    // The order of the enum is the order of the rows below. state is printed as its number in the
    // trace.
    enum State { None, Placed, ColorChosen, BuiltUnpainted, BuiltPainted, Yellow, UnpaintableBuilt };
    // Each id is written twice in the script, first with cottage and then with villa. Lesson 2i
    // therefore names the cottage and lesson 2i+1 the villa.
    const std::vector<std::string> ids = {"bungalow3", "bungalow4", "lifeguard3", "diner2",    "bungalow5",
                                          "diner3",    "faraway1",  "bungalow8",  "park1",     "paint",
                                          "bungalow7", "todos",     "lifeguard2", "lifeguard1"};
    // Read a column down to see one lesson. paint is finished with no building and on the yellow
    // state only; bungalow7 only with no building; bungalow4 with no building or once the building
    // is built and painted or is a built villa, but not while it is merely placed or coloured.
    const struct {
        State state;
        std::vector<bool> finished; // in the order of `ids`
    } cases[] = {
        //          b3     b4     lg3    d2     b5     d3     far    b8     park   paint  b7     todos  lg2    lg1
        {None, {false, true, false, false, false, false, false, false, false, true, true, false, false, false}},
        {Placed, {true, false, false, false, false, false, false, false, false, false, false, true, true, true}},
        {ColorChosen, {true, false, false, false, false, false, true, true, true, false, false, true, true, true}},
        {BuiltUnpainted,
         {true, false, false, false, false, false, false, false, false, false, false, true, true, true}},
        {BuiltPainted, {true, true, true, true, true, true, true, true, true, false, false, true, true, true}},
        {Yellow, {true, true, true, true, true, true, true, true, true, true, false, true, true, true}},
        {UnpaintableBuilt, {true, true, true, true, true, true, true, true, true, false, false, true, true, true}},
    };
    std::string script;
    for (const std::string& id : ids) {
        script += Lesson(id, "<BuildingId>cottage</BuildingId>");
        script += Lesson(id, "<BuildingId>villa</BuildingId>");
    }
    WriteScript(script);

    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        BuildingPtr building;
        const bool unpaintable = c.state == UnpaintableBuilt;
        // The villa only stands for UnpaintableBuilt; every other state uses a cottage. Both are
        // placed at (12, 30) in the current year.
        if (c.state != None) building = AddBuilding(unpaintable ? L"villa" : L"cottage", 12, 30);
        const CityCore::CityTime now(ThisYear(), 0.5f, 600.0f);
        switch (c.state) {
        case ColorChosen:
            building->GetPaintState().ChooseColor(CityCore::ColorRed);
            break;
        case BuiltUnpainted:
            building->GetBuildState().SetProgress(1.0f, now);
            break;
        case BuiltPainted:
        case Yellow:
            building->GetBuildState().SetProgress(1.0f, now);
            // Yellow differs from BuiltPainted only in the colour.
            building->GetPaintState().PaintAtOnce(c.state == Yellow ? CityCore::ColorYellow : CityCore::ColorRed, now);
            break;
        case UnpaintableBuilt:
            building->GetBuildState().SetProgress(1.0f, now);
            break;
        default:
            break;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(ids[i]);
            // The villa rows use the villa lessons. For example park1, at i = 8, uses lesson 16
            // for a cottage and lesson 17 for a villa.
            const RunnerPtr runner = RunnerAt(2 * i + (unpaintable ? 1 : 0));
            ASSERT_TRUE(runner);
            runner->Start();
            // One update with no time passing, so finish conditions that are only checked on
            // update are seen too.
            runner->Update(0.0f);
            EXPECT_EQ(runner->IsFinished(), c.finished[i]);
            runner->Stop();
        }
        // Removed after every state, so the next state starts with an empty plot at (12, 30).
        if (building) City().GetCityModel()->RemoveBuilding(building.Get());
    }
}

TEST_F(BuildLessonRunnerTest, APlacementFindsTheBuildingOfTheLessonsThatHearPlacements) {
    // Each of these lessons is a TutorLessonRunnerBuild that puts a checker on the city screen
    // when it starts.
    const std::vector<std::string> ids = {"bungalow3", "faraway1",    "lifeguard3", "diner2",
                                          "bungalow5", "recreation1", "bungalow8",  "park1"};
    std::string script;
    for (const std::string& id : ids) script += Lesson(id, "<BuildingId>cottage</BuildingId>");
    WriteScript(script);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        const RunnerPtr runner = RunnerAt(i);
        runner->Start();
        auto* build = dynamic_cast<TutorLessonRunnerBuild*>(runner.Get());
        ASSERT_NE(build, nullptr);
        ASSERT_EQ(build->GetBuilding(), nullptr);
        // As the city screen does when it turns the marker into a build task.
        const BuildingPtr placed = AddBuilding(L"cottage", 12, 30);
        // The checker the city screen holds is the running lesson's, put there by Start.
        BuildMarkerAdditionalChecker* checker = CityView().GetAdditionalChecker();
        ASSERT_NE(checker, nullptr);
        checker->BuildingPlaced(*placed->GetInfo(), CityCore::CellPos{12, 30});
        // recreation1 takes only recreation buildings, so the cottage is not taken; every other
        // lesson takes the reported cottage.
        if (ids[i] == "recreation1")
            EXPECT_EQ(build->GetBuilding(), nullptr) << "a cottage is not a recreation building";
        else
            EXPECT_EQ(build->GetBuilding(), placed.Get());
        runner->Stop();
        // Removed so that the next lesson starts with no building at (12, 30).
        City().GetCityModel()->RemoveBuilding(placed.Get());
    }
}

TEST_F(BuildLessonRunnerTest, TheMenuLessonsFollowTheBuildMenuOnTheirCategory) {
    WriteScript(Lesson("todos") + Lesson("lifeguard2", std::string("<Category>leisure</Category>") + kStageArrows) +
                Lesson("hotel2", std::string("<Category>leisure</Category>") + kStageArrows) +
                Lesson("hotel2", std::string("<Category>bogus</Category>") + kStageArrows));
    {
        SCOPED_TRACE("todos: the menu open on lodging");
        const RunnerPtr todos = Runner(L"todos");
        todos->Start();
        EXPECT_FALSE(todos->IsFinished());
        ToggleMenu(CityCore::CategoryLeisure);
        EXPECT_FALSE(todos->IsFinished()) << "another category";
        ToggleMenu(CityCore::CategoryLodging);
        EXPECT_TRUE(todos->IsFinished());
        todos->Stop();
        // Closes the menu so the lifeguard2 block starts with it shut.
        Panel().Close(false);
        Menu().Refresh();
    }
    {
        SCOPED_TRACE("lifeguard2: opened, tooltip pinned, closed");
        const RunnerPtr runner = Runner(L"lifeguard2");
        auto* lifeguard = dynamic_cast<TutorLessonRunnerLifeguard2*>(runner.Get());
        ASSERT_NE(lifeguard, nullptr);
        EXPECT_EQ(lifeguard->GetCategory(), CityCore::CategoryLeisure);
        lifeguard->Start();
        // Start pins the tooltip. With the menu closed the lesson shows its first stage, one
        // control arrow.
        EXPECT_TRUE(Panel().IsTooltipPinned());
        EXPECT_EQ(ControlArrows().size(), 1u) << "stage 0 while the menu is closed";
        lifeguard->Update(0.0f);
        EXPECT_FALSE(lifeguard->IsMenuOpened());
        ToggleMenu(CityCore::CategoryLeisure);
        lifeguard->Update(0.0f);
        EXPECT_TRUE(lifeguard->IsMenuOpened());
        EXPECT_EQ(ControlArrows().size(), 2u) << "stage 1 once it is open";
        EXPECT_TRUE(Menu().IsLocked());
        EXPECT_FALSE(lifeguard->IsFinished());
        Panel().Close(false);
        // The tooltip is pinned again after the close, so the checks below show that the runner
        // unpins it when it sees the menu closed.
        Panel().SetTooltipPinned(true);
        lifeguard->Update(0.0f);
        EXPECT_TRUE(lifeguard->IsMenuClosed());
        EXPECT_TRUE(ControlArrows().empty());
        EXPECT_FALSE(Panel().IsTooltipPinned());
        EXPECT_TRUE(lifeguard->IsFinished());
        // Locks and pins again on purpose, to show that Stop undoes both whatever state the lesson
        // left.
        Menu().SetLocked(true);
        Panel().SetTooltipPinned(true);
        lifeguard->Stop();
        EXPECT_FALSE(Menu().IsLocked());
        EXPECT_FALSE(Panel().IsTooltipPinned());
    }
    {
        SCOPED_TRACE("hotel2 started with the menu open already: stage 1 at once");
        // The menu is already open on leisure when the lesson starts, so it begins at the second
        // stage without an update.
        ToggleMenu(CityCore::CategoryLeisure);
        const RunnerPtr hotel = RunnerAt(2);
        hotel->Start();
        EXPECT_EQ(ControlArrows().size(), 2u);
        EXPECT_TRUE(Menu().IsLocked());
        hotel->Update(0.0f);
        EXPECT_FALSE(hotel->IsFinished());
        Panel().Close(false);
        hotel->Update(0.0f);
        EXPECT_TRUE(hotel->IsFinished());
        hotel->Stop();
        EXPECT_FALSE(Menu().IsLocked());
    }
    {
        SCOPED_TRACE("unknown category text: lodging");
        const RunnerPtr hotel = RunnerAt(3);
        // An unknown category name falls back to lodging. The reference dynamic_cast throws
        // std::bad_cast if the runner is not a TutorLessonRunnerFastBuild.
        EXPECT_EQ(dynamic_cast<TutorLessonRunnerFastBuild&>(*hotel).GetCategory(), CityCore::CategoryLodging);
    }
}

TEST_F(BuildLessonRunnerTest, ChoiceLessonsWaitForTheirChoiceButton) {
    // Script order: bungalow2 with a menu button, bungalow2 with a button the menu lacks, diner1
    // on lodging, lifeguard1 with a name no button has.
    WriteScript(Lesson("bungalow2", std::string("<ChoiceButton>Choice1</ChoiceButton>") + kStageArrows) +
                Lesson("bungalow2", "<ChoiceButton>Choice9</ChoiceButton>") +
                Lesson("diner1", "<ChoiceButton>Choice1</ChoiceButton><Category>lodging</Category>") +
                Lesson("lifeguard1", "<ChoiceButton>NoSuchButton</ChoiceButton><Category>lodging</Category>"));
    {
        SCOPED_TRACE("bungalow2 opens and locks the menu and follows the button");
        const RunnerPtr runner = RunnerAt(0);
        auto* bungalow = dynamic_cast<TutorLessonRunnerBungalow2*>(runner.Get());
        ASSERT_NE(bungalow, nullptr);
        bungalow->Start();
        // Start opens the menu on lodging by itself and locks it.
        EXPECT_TRUE(Panel().IsOpenOn(CityCore::CategoryLodging));
        EXPECT_TRUE(Menu().IsLocked());
        vux::TButton* choice = MenuButton(L"Choice1");
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(bungalow->GetChoiceButton(), choice);
        EXPECT_FALSE(bungalow->IsFinished());
        // The arrows follow the button's hover state: two while the mouse is over it, one again
        // when it returns to normal.
        choice->StateChanged(&choice->GetCore(), vux::impl::TButtonStateMouseOver);
        EXPECT_EQ(ControlArrows().size(), 2u);
        choice->StateChanged(&choice->GetCore(), vux::impl::TButtonStateNormal);
        EXPECT_EQ(ControlArrows().size(), 1u);
        choice->Click(&choice->GetCore(), vux::MouseButtonLeft);
        EXPECT_TRUE(bungalow->IsFinished());
        bungalow->Stop();
        EXPECT_FALSE(Menu().IsLocked());
        // Stop unsubscribes the runner from the button and forgets it.
        EXPECT_FALSE(choice->HasEventSink(bungalow));
        EXPECT_EQ(bungalow->GetChoiceButton(), nullptr);
    }
    {
        SCOPED_TRACE("bungalow2 without its button is finished at once");
        const RunnerPtr runner = RunnerAt(1);
        runner->Start();
        EXPECT_TRUE(runner->IsFinished());
        runner->Stop();
    }
    // Closes the menu that bungalow2 opened, so that diner1 starts with it shut.
    Panel().Close(false);
    Menu().Refresh();
    {
        SCOPED_TRACE("diner1 finds the button once the menu is open and is finished when the mouse rests on it");
        const RunnerPtr runner = RunnerAt(2);
        auto* diner = dynamic_cast<TutorLessonRunnerDiner1*>(runner.Get());
        ASSERT_NE(diner, nullptr);
        diner->Start();
        // The menu is closed, so there is no button to follow yet.
        diner->Update(0.0f);
        EXPECT_EQ(diner->GetChoiceButton(), nullptr);
        ToggleMenu(CityCore::CategoryLodging);
        // The button is found on the first update after the menu opens on lodging, and the menu is
        // locked then.
        diner->Update(0.0f);
        vux::TButton* choice = MenuButton(L"Choice1");
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(diner->GetChoiceButton(), choice);
        EXPECT_TRUE(Menu().IsLocked());
        // A press does not finish diner1; only the mouse resting over the button does.
        choice->StateChanged(&choice->GetCore(), vux::impl::TButtonStatePressed);
        EXPECT_FALSE(diner->IsFinished());
        choice->StateChanged(&choice->GetCore(), vux::impl::TButtonStateMouseOver);
        EXPECT_TRUE(diner->IsFinished());
        diner->Stop();
        EXPECT_FALSE(choice->HasEventSink(diner));
        EXPECT_FALSE(Menu().IsLocked());
    }
    {
        SCOPED_TRACE("lifeguard1 with a button the menu lacks is finished once the menu opens");
        const RunnerPtr runner = RunnerAt(3);
        runner->Start();
        EXPECT_TRUE(runner->IsFinished());
        runner->Stop();
    }
}

TEST_F(BuildLessonRunnerTest, ThePopupLessonsAllowOnlyTheirBuildingAndEndWhenThePopupOpens) {
    // A single bungalow7 lesson, reached by Runner(L"bungalow7") in all three blocks below.
    WriteScript(Lesson("bungalow7", "<BuildingId>cottage</BuildingId>"));
    const BuildingPtr cottage = AddBuilding(L"cottage", 12, 30);
    CityCore::TutorMode& tutor = *City().GetTutorMode();
    ChangeBuildingScreen* popup = Game().GetHud().GetChangeBuildingScreen();
    ASSERT_NE(popup, nullptr);
    {
        SCOPED_TRACE("opened popup");
        const RunnerPtr runner = Runner(L"bungalow7");
        auto* bungalow = dynamic_cast<TutorLessonRunnerBungalow7*>(runner.Get());
        ASSERT_NE(bungalow, nullptr);
        bungalow->Start();
        // Start allows only the lesson's cottage and sets the popup offset the test expects, -300.
        EXPECT_EQ(tutor.GetAllowedBuilding().Get(), cottage.Get());
        EXPECT_EQ(tutor.GetPopupOffset(), -300.0f);
        ASSERT_EQ(MapArrows().size(), 1u);
        EXPECT_FALSE(bungalow->IsFinished());
        // Another screen opening changes nothing.
        GameManager().GetScreenEventSource().FireEvent(&vux::ScreenEventSink::Opened, &Menu());
        EXPECT_FALSE(bungalow->IsFinished());
        GameManager().GetScreenEventSource().FireEvent(&vux::ScreenEventSink::Opened, popup);
        EXPECT_TRUE(bungalow->IsFinished());
        bungalow->Stop();
        // Stop puts the allowed building and the popup offset back to none and 0.
        EXPECT_EQ(tutor.GetAllowedBuilding(), nullptr);
        EXPECT_EQ(tutor.GetPopupOffset(), 0.0f);
        EXPECT_FALSE(GameManager().GetScreenEventSource().HasEventSink(bungalow));
    }
    {
        SCOPED_TRACE("paint task");
        const RunnerPtr runner = Runner(L"bungalow7");
        runner->Start();
        EXPECT_FALSE(runner->IsFinished());
        // Built and painted red first, so that the later blue paint task is a change of colour on
        // a finished building.
        cottage->GetBuildState().SetProgress(1.0f, CityCore::CityTime(ThisYear(), 0.5f, 600.0f));
        cottage->GetPaintState().PaintAtOnce(CityCore::ColorRed, CityCore::CityTime(ThisYear(), 0.5f, 600.0f));
        City().GetActor()->AddPaintTask(cottage, CityCore::ColorBlue);
        ASSERT_TRUE(City().GetActor()->HasPaintTaskFor(*cottage));
        // The lesson also counts as finished once the actor holds a paint task for its building,
        // without the popup opening.
        EXPECT_TRUE(runner->IsFinished());
        runner->Stop();
    }
    {
        SCOPED_TRACE("a runner dropped without its stop leaves no listener behind");
        vux::ScreenEventSink* sink = nullptr;
        {
            const RunnerPtr runner = Runner(L"bungalow7");
            runner->Start();
            // Kept only to compare after the runner is gone; the pointer is never used to call
            // anything.
            sink = dynamic_cast<vux::ScreenEventSink*>(runner.Get());
            EXPECT_TRUE(GameManager().GetScreenEventSource().HasEventSink(sink));
        }
        // Destroying the runner without Stop must take it out of the screen event source.
        EXPECT_FALSE(GameManager().GetScreenEventSource().HasEventSink(sink));
    }
}

// A placing lesson whose building the bank cannot pay for yet says to wait for the money instead of asking for it,
// with time running so that the money comes (also in a lesson that stops time); once the bank can pay, the lesson's
// own text and its clock come back. A hint spoken over the wait puts the wait back when it ends.
TEST_F(BuildLessonRunnerTest, APlacingLessonWaitsForTheMoneyItsBuildingCosts) {
    const struct {
        const char* id;
        bool stopsTime;
    } lessons[] = {{"bungalow5", false},   {"diner3", false},    {"diner2", false},
                   {"recreation1", false}, {"lifeguard3", true}, {"park1", true}};
    std::string script;
    for (const auto& lesson : lessons)
        script += Lesson(lesson.id, std::string("<BuildingId>cottage</BuildingId><StopTime>") +
                                        (lesson.stopsTime ? "true" : "false") + "</StopTime>");
    WriteScript(script);
    // The wait is set up by giving the bank one unit less than this cost.
    const std::int64_t cost = Type(L"cottage")->build.BuildingCost;
    ASSERT_GT(cost, 0);
    CityCore::BankAccount& bank = *City().GetBankAccount();
    TutorScreen& tutor = Guard().GetTutorScreen();
    const auto said = [&tutor] {
        // Shows "(none)" when no balloon is up, so a failed comparison prints something readable.
        return tutor.GetBalloon() != nullptr ? vux::WideToUtf8(tutor.GetBalloon()->GetMessage().Message) : "(none)";
    };
    // The wait names the building it waits for.
    std::wstring waitText = vux::GetProjectText(TutorLessonRunnerFastPlace::kWaitForMoneyTextId);
    // The expected wait text is the project text with {building} replaced by the cottage's display
    // name.
    vux::ReplaceAllWide(waitText, L"{building}", Type(L"cottage")->GetDisplayName());
    const std::string wait = vux::WideToUtf8(waitText);
    for (std::size_t i = 0; i < std::size(lessons); ++i) {
        SCOPED_TRACE(lessons[i].id);
        const std::string own = vux::WideToUtf8(vux::GetProjectText(L"Tutorial/" + vux::Utf8ToWide(lessons[i].id)));
        // The lesson's own text and the wait text must differ, or the checks below could not tell
        // them apart.
        ASSERT_NE(own, wait);
        // Set before each runner starts; the previous iteration left the balance at the full cost.
        bank.SetBalance(cost - 1, nullptr);
        const RunnerPtr runner = RunnerAt(i);
        auto* placing = dynamic_cast<TutorLessonRunnerFastPlace*>(runner.Get());
        ASSERT_NE(placing, nullptr);
        runner->Start();
        runner->Update(0.0f);
        EXPECT_EQ(said(), wait);
        EXPECT_TRUE(placing->IsWaitingForMoney());
        EXPECT_FALSE(City().GetClock()->IsStopped()) << "the money comes only while time runs";
        // The Next button is grayed while the lesson waits for money.
        EXPECT_TRUE(tutor.GetNextButton().IsGrayed());

        // A hint over the wait: its end brings the wait back, not the lesson's request.
        tutor.ShowText(vux::MessageDescription(L"", L"a hint", {}, ""), 0.0f, true, false, nullptr);
        // The lesson's ShowText after a hint is expected to bring back the wait text, not its own
        // request.
        runner->ShowText();
        EXPECT_EQ(said(), wait);

        bank.SetBalance(cost, nullptr);
        // The update notices the balance is now enough and switches to the lesson's own text and
        // its own StopTime clock.
        runner->Update(0.0f);
        EXPECT_EQ(said(), own);
        EXPECT_FALSE(placing->IsWaitingForMoney());
        EXPECT_EQ(City().GetClock()->IsStopped(), lessons[i].stopsTime) << "the lesson's own clock again";
        runner->Stop();

        // With the money there from the start, the lesson asks at once.
        const RunnerPtr paid = RunnerAt(i);
        // A fresh runner for the same lesson, started with the money already there.
        paid->Start();
        paid->Update(0.0f);
        EXPECT_EQ(said(), own);
        EXPECT_EQ(City().GetClock()->IsStopped(), lessons[i].stopsTime);
        paid->Stop();
    }
}

TEST_F(BuildLessonRunnerTest, AClickOnThePopupLessonsBuildingEarnsNoDeniedMarkerAndOneOnAnotherBuildingDoes) {
    WriteScript(Lesson("bungalow7", "<BuildingId>cottage</BuildingId>"));
    // The buildings stand at the cells under two window points, far enough apart.
    const vux::MousePoint onLessons{400, 300};
    const vux::MousePoint onOther{150, 300};
    const CityCore::CellPos lessonsCell = CityView().GetCityDrawer().WindowPointToCell(onLessons);
    const CityCore::CellPos otherCell = CityView().GetCityDrawer().WindowPointToCell(onOther);
    const BuildingPtr lessons = AddBuilding(L"cottage", lessonsCell.i, lessonsCell.j);
    const BuildingPtr other = AddBuilding(L"cottage", otherCell.i, otherCell.j);
    // Last year's, so the this-year cottage under onLessons is the lesson's building.
    other->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));
    // Guards the premise: each point must hit its own building, or the denial checks would test
    // nothing.
    ASSERT_EQ(CityView().GetCityDrawer().HitTest(onLessons), lessons);
    ASSERT_EQ(CityView().GetCityDrawer().HitTest(onOther), other);
    const RunnerPtr runner = Runner(L"bungalow7");
    runner->Start();
    // Nothing of the screens claims a click on the map.
    vux::MouseOverInfo info;
    info.X = onLessons.X;
    info.Y = onLessons.Y;
    // A click on the lesson's own building is not denied; one on another building is.
    EXPECT_FALSE(runner->IsClickDenied(info));
    info.X = onOther.X;
    info.Y = onOther.Y;
    EXPECT_TRUE(runner->IsClickDenied(info));
    runner->Stop();
}

// ---------------------------------------------------------------------------------------------------------------
// The checker
// ---------------------------------------------------------------------------------------------------------------

TEST_F(BuildLessonRunnerTest, TheDistanceLessonsRefusePlacementsWithFarawayBuildings) {
    // Both lessons use the distance rule on the cottage; each is checked in turn below.
    WriteScript(Lesson("faraway1", "<BuildingId>cottage</BuildingId>") +
                Lesson("bungalow8", "<BuildingId>cottage</BuildingId>"));
    // A last-year cottage at (30, 30), used as the building the lists report.
    const BuildingPtr other = AddBuilding(L"cottage", 30, 30);
    other->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));
    for (const wchar_t* id : {L"faraway1", L"bungalow8"}) {
        SCOPED_TRACE(vux::WideToUtf8(id));
        const RunnerPtr runner = Runner(id);
        runner->Start();
        CityView().StartBuildMarker(*Type(L"cottage"));
        BuildMarker* marker = CityView().GetBuildMarker();
        ASSERT_NE(marker, nullptr);
        BuildMarkerAdditionalChecker* checker = marker->GetAdditionalChecker();
        // Starting a marker while the lesson runs hands it the runner as its checker.
        ASSERT_EQ(checker, dynamic_cast<BuildMarkerAdditionalChecker*>(runner.Get()));
        const CityCore::CellPos cell{12, 30};
        // Before the marker has reported any lists, the checker refuses every placement.
        EXPECT_FALSE(checker->IsPlacementAllowed(*Type(L"cottage"), cell)) << "nothing reported yet";
        // The marker reports the lists of its place; without to-dos both are empty.
        marker->MoveTo(cell);
        EXPECT_TRUE(checker->IsPlacementAllowed(*Type(L"cottage"), cell));
        // The checks treat the first list as nearby buildings and the second as faraway ones. With
        // the cottage in the second list the placement is refused, and the marker's CanPlace
        // follows the refusal; in the first list it is allowed.
        checker->ConditionBuildingsChanged({}, {other});
        EXPECT_FALSE(checker->IsPlacementAllowed(*Type(L"cottage"), cell));
        EXPECT_FALSE(marker->CanPlace()) << "the marker asks the lesson";
        checker->ConditionBuildingsChanged({other}, {});
        EXPECT_TRUE(checker->IsPlacementAllowed(*Type(L"cottage"), cell)) << "a NEARBY building is no reason";
        CityView().EndBuildMarker(false);
        runner->Stop();
    }
}

TEST_F(BuildLessonRunnerTest, TheCheckerIsInPlaceFromStartToStopAlsoWhenTheLessonIsInterrupted) {
    // Each id gets a bare lesson with no keys, since only when the checker is present matters
    // here.
    const std::vector<std::wstring> ids = {L"bungalow3",   L"faraway1",  L"lifeguard3", L"diner2", L"bungalow5",
                                           L"recreation1", L"bungalow8", L"park1",      L"diner3"};
    std::string script;
    for (const std::wstring& id : ids) script += Lesson(vux::WideToUtf8(id));
    WriteScript(script);
    for (const std::wstring& id : ids) {
        SCOPED_TRACE(vux::WideToUtf8(id));
        {
            const RunnerPtr runner = Runner(id);
            auto* checker = dynamic_cast<BuildMarkerAdditionalChecker*>(runner.Get());
            ASSERT_NE(checker, nullptr);
            EXPECT_EQ(CityView().GetAdditionalChecker(), nullptr) << "not before the start";
            // A marker that is up when the lesson starts gets the checker, too.
            CityView().StartBuildMarker(*Type(L"cottage"));
            runner->Start();
            EXPECT_EQ(CityView().GetAdditionalChecker(), checker);
            EXPECT_EQ(CityView().GetBuildMarker()->GetAdditionalChecker(), checker);
            CityView().EndBuildMarker(false);
            // A marker started while the lesson runs gets the checker too.
            CityView().StartBuildMarker(*Type(L"cottage"));
            EXPECT_EQ(CityView().GetBuildMarker()->GetAdditionalChecker(), checker) << "every new marker";
            runner->Stop();
            EXPECT_EQ(CityView().GetAdditionalChecker(), nullptr);
            // Stop takes the checker off the marker that is still up as well as off the city
            // screen.
            EXPECT_EQ(CityView().GetBuildMarker()->GetAdditionalChecker(), nullptr);
            CityView().EndBuildMarker(false);
        }
        {
            // The guard's interruption (the pause menu) stops the lesson it started.
            City().GetTutorMode()->SetLessonId(id);
            Guard().StartCurrentLesson();
            ASSERT_NE(Guard().GetRunner(), nullptr);
            EXPECT_EQ(CityView().GetAdditionalChecker(),
                      dynamic_cast<BuildMarkerAdditionalChecker*>(Guard().GetRunner()));
            Guard().StopLessons();
            EXPECT_EQ(CityView().GetAdditionalChecker(), nullptr);
        }
        {
            // A runner that goes without its stop takes its checker with it.
            RunnerPtr runner = Runner(id);
            runner->Start();
            ASSERT_NE(CityView().GetAdditionalChecker(), nullptr);
            // Dropping the last reference destroys the runner without Stop, and the checker must
            // go with it.
            runner = nullptr;
            EXPECT_EQ(CityView().GetAdditionalChecker(), nullptr);
        }
    }
    // Puts the tutor mode's lesson id back to kTutorOverMarker after the loop changed it.
    City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
}

TEST_F(BuildLessonRunnerTest, TheLessonIdsChooseTheirRunners) {
    // Each row pairs an id with a test of the runner's dynamic type.
    const struct {
        const char* id;
        std::function<bool(TutorLessonRunner*)> is;
    } cases[] = {
        {"todos", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerBungalow1*>(r) != nullptr; }},
        {"bungalow2", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerBungalow2*>(r) != nullptr; }},
        {"bungalow3", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerBungalow3*>(r) != nullptr; }},
        {"bungalow4", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerBungalow4*>(r) != nullptr; }},
        {"bungalow5", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerHotel1*>(r) != nullptr; }},
        {"diner3", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerHotel1*>(r) != nullptr; }},
        {"lifeguard1",
         [](TutorLessonRunner* r) {
             // The second check keeps a Diner1 runner from passing as lifeguard1's.
             return dynamic_cast<TutorLessonRunnerLifeguard1*>(r) != nullptr &&
                    dynamic_cast<TutorLessonRunnerDiner1*>(r) == nullptr;
         }},
        {"lifeguard2", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerLifeguard2*>(r) != nullptr; }},
        {"lifeguard3", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerLifeguard3*>(r) != nullptr; }},
        {"diner1", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerDiner1*>(r) != nullptr; }},
        {"diner2", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerDiner2*>(r) != nullptr; }},
        {"lection5", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerDiner3*>(r) != nullptr; }},
        {"recreation1", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerRecreation1*>(r) != nullptr; }},
        {"bungalow7", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerBungalow7*>(r) != nullptr; }},
        {"paint", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerPaint*>(r) != nullptr; }},
        {"hotel2", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerHotel2*>(r) != nullptr; }},
        {"faraway1", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerFarawayNearby*>(r) != nullptr; }},
        {"bungalow8", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerBungalow8*>(r) != nullptr; }},
        {"park1",
         [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerBuildPlaceAndColor*>(r) != nullptr; }},
        // Case matters: an unknown id is a plain text lesson.
        {"Bungalow3", [](TutorLessonRunner* r) { return dynamic_cast<TutorLessonRunnerBuild*>(r) == nullptr; }},
    };
    std::string script;
    for (const auto& c : cases) script += Lesson(c.id);
    WriteScript(script);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const RunnerPtr runner = RunnerAt(i);
        ASSERT_TRUE(runner) << cases[i].id;
        EXPECT_TRUE(cases[i].is(runner.Get())) << cases[i].id;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The product's script on the product's data
// ---------------------------------------------------------------------------------------------------------------

class ProductBuildLessonTest : public vux::test::ProgramFolderTest {
protected:
    ProductBuildLessonTest() {
        // Links the source data directory into the program folder as "product" and points the
        // resource loader at it. ResetLoader then loads from there, before the tutorial script is
        // read into `lessons`.
        std::filesystem::create_directory_symlink(BAYVANE_SOURCE_DATA_DIR, m_program.Path("product"));
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/product</DataDirectory></ResourceLoader>");
        ResetLoader();
        LoadTutorialScript(lessons);
    }
    // `lessons` is cleared before the singletons are destroyed.
    ~ProductBuildLessonTest() override {
        // The catalogue, levels and map of the product stay loaded in the model's singletons: the suites after this
        // one read their own data.
        lessons.clear();
        vux::DestroyAllSingletons();
    }

    // The script's lessons in script order, filled once by LoadTutorialScript.
    TutorLessonList lessons;
};

// Played in script order, every lesson that points at a cell points at a free plot for its building with a street in
// front, where the player can do what the lesson asks; the menu lessons name a building of their category.
TEST_F(ProductBuildLessonTest, TheBuildCellsOfTheScriptAreFreePlotsForTheLessonsBuildings) {
    // A play city on the product's data with a placement oracle. The oracle reads the ground and
    // requires a street in front, the same rule the plot lessons use.
    const vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    CityCore::sim::PlacementOracle oracle(*city);
    oracle.ReadGround(1);
    oracle.SetStreetInFrontRequired(true);
    // The ground is read: a cabin on a street does not fit.
    ASSERT_FALSE(oracle.IsFree(*CityCore::BuildingInfoFactory::Instance().GetInfo(L"L_Cabin"), {-16, 17}));
    int checked = 0;
    // Lessons are checked in script order, and each checked building is added to the city, so
    // later plots are judged next to the earlier ones.
    for (const auto& lesson : lessons) {
        const vux::SettingsNode& node = *lesson->Node();
        const std::string id = vux::WideToUtf8(lesson->GetId());
        std::wstring typeId = node.GetValue(L"BuildingId", std::wstring());
        // The play lesson names no type; its text asks for a playground.
        if (lesson->GetId() == L"recreation1") typeId = L"R_Playground";
        // Lessons without a type name, other than recreation1, are skipped.
        if (typeId.empty()) continue;
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        ASSERT_TRUE(CityCore::BuildingInfoFactory::Instance().FindInfo(typeId, type)) << id;
        bool noCategory = false;
        const std::wstring category = node.GetValue(L"Category", std::wstring(), &noCategory);
        // A Category key, where present, must be the category of the lesson's building type.
        if (!noCategory) {
            EXPECT_EQ(category, CityCore::BuildingCategoryToName(type->BuildingCategory)) << id;
        }
        const std::wstring cellText = node.GetValue(L"BuildCell", std::wstring());
        // Menu lessons with a type but no BuildCell have their category checked but no plot.
        if (cellText.empty()) continue;
        vux::Vec2F pair;
        vux::ParsePositionPair(cellText, pair);
        // Rounded down as the runner does: "3.7, 5.2" gives (3, 5).
        const CityCore::IntPair cell{static_cast<int>(std::floor(pair.x)), static_cast<int>(std::floor(pair.y))};
        EXPECT_TRUE(oracle.IsFree(*type, cell)) << id << ": " << vux::WideToUtf8(cellText);
        // The lesson's arrow marks that plot: a click where it points, with the build marker centring the footprint
        // on the mouse, puts the building on the cell, also when the mouse is a little off the tip.
        const CityCore::MapGrid& grid = city->GetGroundMap()->GetGrid();
        const vux::Vec2F tip = BuildCellClickPoint(grid, CityCore::CellPos{cell.first, cell.second}, type.Get());
        for (const float off : {0.0f, -8.0f, 8.0f}) {
            const CityCore::FloatPair at = grid.PointToCellFraction(tip.x + off, tip.y + off);
            // Takes the fractional cell under the mouse, subtracts half the footprint and rounds
            // to the nearest cell. For a two-cell-wide type, a fraction of 4.6 gives floor(4.6 - 1
            // + 0.5) = 4.
            const int column =
                static_cast<int>(std::floor(at.first - static_cast<float>(type->BuildingSizeX) / 2.0f + 0.5f));
            const int row =
                static_cast<int>(std::floor(at.second - static_cast<float>(type->BuildingSizeY) / 2.0f + 0.5f));
            EXPECT_EQ(CityCore::IntPair(column, row), cell) << id << " with the mouse " << off << " off the tip";
        }
        // The next lessons build beside it.
        city->GetCityModel()->AddBuilding(type, cell);
        ++checked;
    }
    // At least six lessons must have been checked, so a script that lost its cells would fail
    // here.
    EXPECT_GE(checked, 6);
}

// What a lesson waits for, its text asks for: a lesson that points at a plot says the arrow marks it (nothing else on
// the map is marked), and a lesson that waits for a cabin's colour asks for the colour; the first cabin's lesson,
// whose clock stands until then, says that time waits.
TEST_F(ProductBuildLessonTest, EachLessonsTextAsksForWhatTheLessonWaitsFor) {
    // The words checked below are English, so the language is set to EN first.
    vux::ResourceLoader::Instance().SetLanguageId(L"EN");
    const struct {
        const wchar_t* id;
        std::vector<std::wstring> asks;
    } waitingForColour[] = {
        {L"bungalow4", {L"colour", L"Time waits"}},
        {L"bungalow5", {L"colour"}},
        {L"diner3", {L"colour"}},
    };
    for (const auto& c : waitingForColour) {
        const std::wstring text = vux::GetProjectText(std::wstring(L"Tutorial/") + c.id);
        for (const std::wstring& word : c.asks)
            EXPECT_NE(text.find(word), std::wstring::npos) << vux::WideToUtf8(c.id) << ": " << vux::WideToUtf8(text);
        // A text that waits for a colour must not talk of being finished.
        EXPECT_EQ(text.find(L"finished"), std::wstring::npos) << "the colour comes first: " << vux::WideToUtf8(text);
    }
    int pointing = 0;
    for (const auto& lesson : lessons) {
        const vux::SettingsNode& node = *lesson->Node();
        // A lesson points at a plot when it has a BuildCell and BuildingArrow is not "false"; a
        // missing BuildingArrow counts as "true".
        if (node.GetValue(L"BuildCell", std::wstring()).empty() ||
            node.GetValue(L"BuildingArrow", std::wstring(L"true")) == L"false")
            continue;
        const std::wstring text = vux::GetProjectText(L"Tutorial/" + lesson->GetId());
        EXPECT_NE(text.find(L"arrow"), std::wstring::npos)
            << vux::WideToUtf8(lesson->GetId()) << ": " << vux::WideToUtf8(text);
        // The pointing lessons speak of the arrow, not of a marked plot.
        EXPECT_EQ(text.find(L"marked"), std::wstring::npos) << vux::WideToUtf8(text);
        ++pointing;
    }
    // At least six pointing lessons, the same floor as the plot test above.
    EXPECT_GE(pointing, 6);
}

} // namespace
} // namespace Tidewell
