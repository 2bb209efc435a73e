// The build marker's checker of the building lessons (the distance lessons' placement rule, put in and taken out
// again), and the runner each lesson id chooses.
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

// Both faraway1 and bungalow8 act as the build marker's checker. Last year's cottage at (30, 30)
// is the building moved between the two lists the checker is told of.
TEST_F(BuildLessonRunnerTest, TheDistanceLessonsRefusePlacementsWithFarawayBuildings) {
    WriteScript(Lesson("faraway1", "<BuildingId>cottage</BuildingId>") +
                Lesson("bungalow8", "<BuildingId>cottage</BuildingId>"));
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
        // The marker's checker is the runner object itself, installed by Start.
        ASSERT_EQ(checker, dynamic_cast<BuildMarkerAdditionalChecker*>(runner.Get()));
        const CityCore::CellPos cell{12, 30};
        // Before the marker has reported anything for the cell, the checker refuses placement.
        EXPECT_FALSE(checker->IsPlacementAllowed(*Type(L"cottage"), cell)) << "nothing reported yet";
        // The marker reports the lists of its place; without to-dos both are empty.
        marker->MoveTo(cell);
        EXPECT_TRUE(checker->IsPlacementAllowed(*Type(L"cottage"), cell));
        // With other only in the second list, placement at (12, 30) is refused both by the checker
        // and by the marker's own CanPlace.
        checker->ConditionBuildingsChanged({}, {other});
        EXPECT_FALSE(checker->IsPlacementAllowed(*Type(L"cottage"), cell));
        EXPECT_FALSE(marker->CanPlace()) << "the marker asks the lesson";
        // Moving other to the first list allows placement again.
        checker->ConditionBuildingsChanged({other}, {});
        EXPECT_TRUE(checker->IsPlacementAllowed(*Type(L"cottage"), cell)) << "a NEARBY building is no reason";
        // The marker is ended before Stop, so the next id starts with no marker up.
        CityView().EndBuildMarker(false);
        runner->Stop();
    }
}

// Three ways each of the nine lessons can end are checked: a direct Start and Stop, the guard
// starting the lesson from the tutor mode's lesson id and stopping it, and the runner released
// without Stop. In each way the city view has no checker before and after.
TEST_F(BuildLessonRunnerTest, TheCheckerIsInPlaceFromStartToStopAlsoWhenTheLessonIsInterrupted) {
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
            // Obtaining a runner installs nothing; only Start does.
            EXPECT_EQ(CityView().GetAdditionalChecker(), nullptr) << "not before the start";
            // A marker that is up when the lesson starts gets the checker, too.
            CityView().StartBuildMarker(*Type(L"cottage"));
            runner->Start();
            EXPECT_EQ(CityView().GetAdditionalChecker(), checker);
            EXPECT_EQ(CityView().GetBuildMarker()->GetAdditionalChecker(), checker);
            CityView().EndBuildMarker(false);
            // A marker started after Start gets the checker from the city view.
            CityView().StartBuildMarker(*Type(L"cottage"));
            EXPECT_EQ(CityView().GetBuildMarker()->GetAdditionalChecker(), checker) << "every new marker";
            runner->Stop();
            EXPECT_EQ(CityView().GetAdditionalChecker(), nullptr);
            // Stop takes the checker off the marker that is still up, as well as off the city
            // view.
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
            // Releasing the last reference must remove the checker even though Stop was never
            // called.
            runner = nullptr;
            EXPECT_EQ(CityView().GetAdditionalChecker(), nullptr);
        }
    }
    // The loop left the tutor mode on the last id; this puts it back on kTutorOverMarker.
    City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
}

// Each lesson id in the script must produce a runner of the listed class. bungalow5 and diner3
// share one class, and lection5 gets the Diner3 runner.
TEST_F(BuildLessonRunnerTest, TheLessonIdsChooseTheirRunners) {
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
             // The second cast rules out a Diner1 runner, so this case fails if lifeguard1 is
             // given the diner1 runner.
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
    // Appending in case order lets RunnerAt(i) pair each runner with case i.
    for (const auto& c : cases) script += Lesson(c.id);
    WriteScript(script);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const RunnerPtr runner = RunnerAt(i);
        // Even an unknown id must yield a runner; the "Bungalow3" case only asks that it is not a
        // build runner.
        ASSERT_TRUE(runner) << cases[i].id;
        EXPECT_TRUE(cases[i].is(runner.Get())) << cases[i].id;
    }
}

} // namespace
} // namespace Tidewell
