// When each building lesson is finished: by the state of its building, by a placement, by the build menu on its
// category or its choice button, and by the change popup opening on its building.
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

using test::BuildingPtr;
using test::BuildLessonRunnerTest;
using test::kStageArrows;
using test::Lesson;
using test::RunnerPtr;

// The states a lesson's building goes through, and which lessons each one finishes.
TEST_F(BuildLessonRunnerTest, EachPlacingLessonIsFinishedByTheStateOfItsBuilding) {
    // The states go from no building to a built, painted one. UnpaintableBuilt uses the villa and
    // the other states use the cottage.
    enum State { None, Placed, ColorChosen, BuiltUnpainted, BuiltPainted, Yellow, UnpaintableBuilt };
    // ids and each row of finished share one order and are matched by index below.
    const std::vector<std::string> ids = {"bungalow3", "bungalow4", "lifeguard3", "diner2",    "bungalow5",
                                          "diner3",    "faraway1",  "bungalow8",  "park1",     "paint",
                                          "bungalow7", "todos",     "lifeguard2", "lifeguard1"};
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
    // Each id gets two lessons: the cottage one at 2 * i and the villa one at 2 * i + 1, which is
    // the formula RunnerAt uses below.
    for (const std::string& id : ids) {
        script += Lesson(id, "<BuildingId>cottage</BuildingId>");
        script += Lesson(id, "<BuildingId>villa</BuildingId>");
    }
    WriteScript(script);

    // Reading one column: paint is finished with no building and in Yellow only. bungalow4 is
    // finished with no building and from BuiltPainted on, but not while its cottage is only
    // placed, colored or built unpainted.
    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        BuildingPtr building;
        const bool unpaintable = c.state == UnpaintableBuilt;
        // One building at (12, 30) is made for the state. None leaves building null, so each
        // runner has nothing to find.
        if (c.state != None) building = AddBuilding(unpaintable ? L"villa" : L"cottage", 12, 30);
        // Build and paint times use the middle of this year, so the building counts as built this
        // year.
        const CityCore::CityTime now(ThisYear(), 0.5f, 600.0f);
        switch (c.state) {
        case ColorChosen:
            // ColorChosen only picks a color; the building stays unbuilt and unpainted.
            building->GetPaintState().ChooseColor(CityCore::ColorRed);
            break;
        case BuiltUnpainted:
            building->GetBuildState().SetProgress(1.0f, now);
            break;
        case BuiltPainted:
        case Yellow:
            building->GetBuildState().SetProgress(1.0f, now);
            // Yellow differs from BuiltPainted only in the color, and that difference alone
            // decides the paint lesson's finish.
            building->GetPaintState().PaintAtOnce(c.state == Yellow ? CityCore::ColorYellow : CityCore::ColorRed, now);
            break;
        // The villa is only built and never painted.
        case UnpaintableBuilt:
            building->GetBuildState().SetProgress(1.0f, now);
            break;
        default:
            break;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(ids[i]);
            // Each lesson is started fresh on the same building state, so its finish depends only
            // on the state and not on earlier lessons.
            const RunnerPtr runner = RunnerAt(2 * i + (unpaintable ? 1 : 0));
            ASSERT_TRUE(runner);
            runner->Start();
            // One update with zero time lets lessons that judge in Update see the state before
            // IsFinished is asked.
            runner->Update(0.0f);
            EXPECT_EQ(runner->IsFinished(), c.finished[i]);
            runner->Stop();
        }
        // Removing the building resets the city for the next state.
        if (building) City().GetCityModel()->RemoveBuilding(building.Get());
    }
}

// Eight lessons are started with no building, then told of a cottage's placement through the city
// view's checker. Each must take that cottage as its building, except recreation1.
TEST_F(BuildLessonRunnerTest, APlacementFindsTheBuildingOfTheLessonsThatHearPlacements) {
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
        BuildMarkerAdditionalChecker* checker = CityView().GetAdditionalChecker();
        ASSERT_NE(checker, nullptr);
        checker->BuildingPlaced(*placed->GetInfo(), CityCore::CellPos{12, 30});
        if (ids[i] == "recreation1")
            EXPECT_EQ(build->GetBuilding(), nullptr) << "a cottage is not a recreation building";
        else
            EXPECT_EQ(build->GetBuilding(), placed.Get());
        runner->Stop();
        // Removed so the next lesson starts with no cottage.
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
        // Closing and refreshing leaves the menu closed for the next block.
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
        EXPECT_TRUE(Panel().IsTooltipPinned());
        // kStageArrows gives each stage its arrows: stage 0 shows one and stage 1 shows two.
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
        // The pin set again here is cleared by the runner when its Update sees the menu closed.
        Panel().SetTooltipPinned(true);
        lifeguard->Update(0.0f);
        EXPECT_TRUE(lifeguard->IsMenuClosed());
        EXPECT_TRUE(ControlArrows().empty());
        EXPECT_FALSE(Panel().IsTooltipPinned());
        EXPECT_TRUE(lifeguard->IsFinished());
        // Lock and pin are set again right before Stop to check that Stop itself clears them.
        Menu().SetLocked(true);
        Panel().SetTooltipPinned(true);
        lifeguard->Stop();
        EXPECT_FALSE(Menu().IsLocked());
        EXPECT_FALSE(Panel().IsTooltipPinned());
    }
    {
        SCOPED_TRACE("hotel2 started with the menu open already: stage 1 at once");
        // The menu is opened before hotel2 starts, so Start must see it open and go to stage 1 at
        // once.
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
        // The fourth lesson's "bogus" category falls back to lodging; this runner is only built,
        // never started.
        EXPECT_EQ(dynamic_cast<TutorLessonRunnerFastBuild&>(*hotel).GetCategory(), CityCore::CategoryLodging);
    }
}

// bungalow2 and diner1 follow the menu button named by ChoiceButton, and a name the menu lacks
// finishes the lesson at once.
TEST_F(BuildLessonRunnerTest, ChoiceLessonsWaitForTheirChoiceButton) {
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
        // Start opens the menu on lodging although this lesson has no Category.
        EXPECT_TRUE(Panel().IsOpenOn(CityCore::CategoryLodging));
        EXPECT_TRUE(Menu().IsLocked());
        vux::TButton* choice = MenuButton(L"Choice1");
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(bungalow->GetChoiceButton(), choice);
        EXPECT_FALSE(bungalow->IsFinished());
        // Hovering over the button shows the second stage's arrows, and leaving it returns to one.
        choice->StateChanged(&choice->GetCore(), vux::impl::TButtonStateMouseOver);
        EXPECT_EQ(ControlArrows().size(), 2u);
        choice->StateChanged(&choice->GetCore(), vux::impl::TButtonStateNormal);
        EXPECT_EQ(ControlArrows().size(), 1u);
        // Only a click finishes bungalow2; hovering did not.
        choice->Click(&choice->GetCore(), vux::MouseButtonLeft);
        EXPECT_TRUE(bungalow->IsFinished());
        bungalow->Stop();
        EXPECT_FALSE(Menu().IsLocked());
        // Stop unhooks the runner from the button and forgets the button, so no event of the
        // button reaches a stopped runner.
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
    // Closes the menu opened by bungalow2 so diner1 starts with it closed.
    Panel().Close(false);
    Menu().Refresh();
    {
        SCOPED_TRACE("diner1 finds the button once the menu is open and is finished when the mouse rests on it");
        const RunnerPtr runner = RunnerAt(2);
        auto* diner = dynamic_cast<TutorLessonRunnerDiner1*>(runner.Get());
        ASSERT_NE(diner, nullptr);
        diner->Start();
        diner->Update(0.0f);
        // With the menu closed there is no button to find yet.
        EXPECT_EQ(diner->GetChoiceButton(), nullptr);
        ToggleMenu(CityCore::CategoryLodging);
        diner->Update(0.0f);
        vux::TButton* choice = MenuButton(L"Choice1");
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(diner->GetChoiceButton(), choice);
        EXPECT_TRUE(Menu().IsLocked());
        // The pressed state does not finish diner1; only the mouse resting on the button does.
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

// bungalow7 lets only its cottage be clicked, shifts the popup by -300 and points at the building.
// It ends when the change popup opens or when a paint task for the building exists.
TEST_F(BuildLessonRunnerTest, ThePopupLessonsAllowOnlyTheirBuildingAndEndWhenThePopupOpens) {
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
        // The tutor mode holds the allowed building and the popup offset while the lesson runs;
        // Stop puts them back to none and 0.
        EXPECT_EQ(tutor.GetAllowedBuilding().Get(), cottage.Get());
        EXPECT_EQ(tutor.GetPopupOffset(), -300.0f);
        ASSERT_EQ(MapArrows().size(), 1u);
        EXPECT_FALSE(bungalow->IsFinished());
        // Another screen opening changes nothing.
        GameManager().GetScreenEventSource().FireEvent(&vux::ScreenEventSink::Opened, &Menu());
        EXPECT_FALSE(bungalow->IsFinished());
        // Only the Opened event for the change popup counts.
        GameManager().GetScreenEventSource().FireEvent(&vux::ScreenEventSink::Opened, popup);
        EXPECT_TRUE(bungalow->IsFinished());
        bungalow->Stop();
        EXPECT_EQ(tutor.GetAllowedBuilding(), nullptr);
        EXPECT_EQ(tutor.GetPopupOffset(), 0.0f);
        EXPECT_FALSE(GameManager().GetScreenEventSource().HasEventSink(bungalow));
    }
    {
        SCOPED_TRACE("paint task");
        const RunnerPtr runner = Runner(L"bungalow7");
        runner->Start();
        EXPECT_FALSE(runner->IsFinished());
        // The cottage is built and painted red, then a blue paint task is queued; that task is
        // what finishes the lesson here.
        cottage->GetBuildState().SetProgress(1.0f, CityCore::CityTime(ThisYear(), 0.5f, 600.0f));
        cottage->GetPaintState().PaintAtOnce(CityCore::ColorRed, CityCore::CityTime(ThisYear(), 0.5f, 600.0f));
        City().GetActor()->AddPaintTask(cottage, CityCore::ColorBlue);
        ASSERT_TRUE(City().GetActor()->HasPaintTaskFor(*cottage));
        EXPECT_TRUE(runner->IsFinished());
        runner->Stop();
    }
    {
        SCOPED_TRACE("a runner dropped without its stop leaves no listener behind");
        // The sink pointer outlives the runner only so the event source can be asked whether it
        // still holds it.
        vux::ScreenEventSink* sink = nullptr;
        {
            const RunnerPtr runner = Runner(L"bungalow7");
            runner->Start();
            sink = dynamic_cast<vux::ScreenEventSink*>(runner.Get());
            EXPECT_TRUE(GameManager().GetScreenEventSource().HasEventSink(sink));
        }
        // Dropping the last reference without Stop must remove the runner from the screen event
        // source.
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
    // The cost must be positive so that a balance of cost - 1 is below it.
    const std::int64_t cost = Type(L"cottage")->build.BuildingCost;
    ASSERT_GT(cost, 0);
    CityCore::BankAccount& bank = *City().GetBankAccount();
    TutorScreen& tutor = Guard().GetTutorScreen();
    // Returns "(none)" when no balloon is shown, so a missing balloon never equals a text.
    const auto said = [&tutor] {
        return tutor.GetBalloon() != nullptr ? vux::WideToUtf8(tutor.GetBalloon()->GetMessage().Message) : "(none)";
    };
    // The wait names the building it waits for.
    std::wstring waitText = vux::GetProjectText(TutorLessonRunnerFastPlace::kWaitForMoneyTextId);
    vux::ReplaceAllWide(waitText, L"{building}", Type(L"cottage")->GetDisplayName());
    const std::string wait = vux::WideToUtf8(waitText);
    for (std::size_t i = 0; i < std::size(lessons); ++i) {
        SCOPED_TRACE(lessons[i].id);
        // The lesson's own text has the id "Tutorial/" plus the lesson id. It must differ from the
        // wait text, or the checks below could not tell them apart.
        const std::string own = vux::WideToUtf8(vux::GetProjectText(L"Tutorial/" + vux::Utf8ToWide(lessons[i].id)));
        ASSERT_NE(own, wait);
        // One unit short: for a cost of 100 the balance is 99, and the lesson waits.
        bank.SetBalance(cost - 1, nullptr);
        const RunnerPtr runner = RunnerAt(i);
        auto* placing = dynamic_cast<TutorLessonRunnerFastPlace*>(runner.Get());
        ASSERT_NE(placing, nullptr);
        runner->Start();
        runner->Update(0.0f);
        EXPECT_EQ(said(), wait);
        EXPECT_TRUE(placing->IsWaitingForMoney());
        EXPECT_FALSE(City().GetClock()->IsStopped()) << "the money comes only while time runs";
        // The next button stays grayed while the lesson waits.
        EXPECT_TRUE(tutor.GetNextButton().IsGrayed());

        // A hint over the wait: its end brings the wait back, not the lesson's request.
        tutor.ShowText(vux::MessageDescription(L"", L"a hint", {}, ""), 0.0f, true, false, nullptr);
        runner->ShowText();
        EXPECT_EQ(said(), wait);

        // A balance equal to the cost is enough. After one update the lesson speaks its own text
        // and sets the clock as StopTime says.
        bank.SetBalance(cost, nullptr);
        runner->Update(0.0f);
        EXPECT_EQ(said(), own);
        EXPECT_FALSE(placing->IsWaitingForMoney());
        EXPECT_EQ(City().GetClock()->IsStopped(), lessons[i].stopsTime) << "the lesson's own clock again";
        runner->Stop();

        // With the money there from the start, the lesson asks at once.
        const RunnerPtr paid = RunnerAt(i);
        paid->Start();
        paid->Update(0.0f);
        EXPECT_EQ(said(), own);
        EXPECT_EQ(City().GetClock()->IsStopped(), lessons[i].stopsTime);
        paid->Stop();
    }
}

// bungalow7 denies a click on any building but its own. The window points are turned into cells,
// so each cottage stands under one point.
TEST_F(BuildLessonRunnerTest, AClickOnThePopupLessonsBuildingEarnsNoDeniedMarkerAndOneOnAnotherBuildingDoes) {
    WriteScript(Lesson("bungalow7", "<BuildingId>cottage</BuildingId>"));
    // The buildings stand at the cells under two window points, far enough apart.
    const vux::MousePoint onLessons{400, 300};
    const vux::MousePoint onOther{150, 300};
    const CityCore::CellPos lessonsCell = CityView().GetCityDrawer().WindowPointToCell(onLessons);
    const CityCore::CellPos otherCell = CityView().GetCityDrawer().WindowPointToCell(onOther);
    const BuildingPtr lessons = AddBuilding(L"cottage", lessonsCell.i, lessonsCell.j);
    const BuildingPtr other = AddBuilding(L"cottage", otherCell.i, otherCell.j);
    // Marking the other cottage as last year's leaves the cottage under onLessons as the lesson's
    // building.
    other->SetBuildTime(CityCore::CityTime(ThisYear() - 1, 0.5f, 600.0f));
    // The hit tests confirm that each point lands on the intended building before the denial is
    // checked.
    ASSERT_EQ(CityView().GetCityDrawer().HitTest(onLessons), lessons);
    ASSERT_EQ(CityView().GetCityDrawer().HitTest(onOther), other);
    const RunnerPtr runner = Runner(L"bungalow7");
    runner->Start();
    // Nothing of the screens claims a click on the map.
    vux::MouseOverInfo info;
    info.X = onLessons.X;
    info.Y = onLessons.Y;
    // A click on the lesson's building is not denied; one on the other building is.
    EXPECT_FALSE(runner->IsClickDenied(info));
    info.X = onOther.X;
    info.Y = onOther.Y;
    EXPECT_TRUE(runner->IsClickDenied(info));
    runner->Stop();
}

} // namespace
} // namespace Tidewell
