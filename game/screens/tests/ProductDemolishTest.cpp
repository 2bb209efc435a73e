// The demolish mode in the whole program on the product's data: from the main menu into the mode, every building
// torn down by clicks on the map, the result popup, and back to the menu; and the bay it shows beyond the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/PlayerManager.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/demolish/DemolishSolvedScreen.h"
#include "game/cityview/demolish/Demolisher.h"
#include "game/screens/DemolishScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/ProductPictureFixture.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/base/CityTime.h"
#include "model/buildings/BuildingStates.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/PlacementOracle.h"
#include "runtime/engine/GameEngine.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

constexpr const char* kDemolish = "project/Screens/DemolishMode/Demolish";
constexpr const char* kDemolishSolved = "project/Popups/DemolishSolved";

class ProductDemolishTest : public test::ProductProgramTest {
protected:
    ProductDemolishTest() : ProductProgramTest(true) {}

    // A player of our own, active, with a saved game at the level holding finished cabins on the first free plots
    // (plants and decade buildings are hit before the buildings beside them); returns their columns in order.
    static std::vector<std::string> SaveTownAt(int level, int cabins) {
        vux::ApplicationDataStorage::Instance().SetLocation(L"Bayvane Team", L"Bayvane");
        vux::RefCounterPtr<vux::Player> player;
        vux::PlayerManager::Instance().CreatePlayer(L"Wrecker", player);
        vux::PlayerManager::Instance().SetActivePlayer(player);
        CityCore::PlayCity city(false);
        city.ProceedToLevel(level);
        city.GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
        const vux::RefCounterPtr<CityCore::BuildingInfo> cabin =
            CityCore::BuildingInfoFactory::Instance().GetInfo(L"L_Cabin");
        CityCore::sim::PlacementOracle oracle(city);
        oracle.ReadGround(city.GetLevel()->GetDecade());
        std::vector<std::string> columns;
        for (int i = 0; i < cabins; ++i) {
            const std::vector<CityCore::IntPair> plots = oracle.FreePlots(*cabin);
            if (plots.empty()) {
                ADD_FAILURE() << "no free plot for cabin " << i;
                break;
            }
            const vux::RefCounterPtr<CityCore::Building> building =
                city.GetCityModel()->AddBuilding(cabin, plots.front());
            building->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
            building->GetPaintState().PaintAtOnce(CityCore::ColorYellow, CityCore::CityTime());
            columns.push_back(std::to_string(plots.front().first));
        }
        city.Exit();
        return columns;
    }

    void Run() {
        game = std::make_unique<TidewellGame>();
        vux::GameEngine engine(headless.Platform());
        engine.Run(*game);
    }

    // The program's log of the run, for a failure's message.
    std::string Log() const {
        std::string text;
        for (const auto& file : CurrentLogFiles()) text += vux::test::ReadFileBytes(file);
        return text;
    }

    DemolishScreen& Screen() const { return *game->GetDemolishScreen(); }
    Demolisher& TheDemolisher() const { return *game->GetDemolisher(); }

    // The window pixel over the middle of the building, the view scrolled onto it first, as a player would.
    vux::MousePoint PointOf(const CityCore::Building& building) const {
        CityScreen& city = Screen().GetCityScreen();
        const CityCore::BuildingInfo& type = *building.GetInfo();
        const CityCore::MapPoint centre = city.GetPlayCity().GetGroundMap()->GetGrid().CellToPoint(
            building.GetPosition().first + type.BuildingSizeX / 2.0,
            building.GetPosition().second + type.BuildingSizeY / 2.0);
        city.GetScroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(centre.x, centre.y));
        return test::WorldToWindow(
            centre.x, centre.y,
            vux::WorldProjection::GetMapping(headless.Context()->GetWindow(), *city.GetWorldProjection()));
    }

    // The demolish screen runs its clock and no popup covers it.
    bool Playing() const {
        return game && game->GetDemolisher() != nullptr && TheDemolisher().IsRunning() && Screen().IsActive();
    }

    std::vector<std::string> clicked;
    vux::MousePoint target;
    std::string result;
};

class DemolishBayTest : public test::ProductPictureTest {};

// The town of the demolish mode lies in the bay of play: beyond the map's edges the window shows the game screen's
// sea, not black.
TEST_F(DemolishBayTest, TheModeShowsTheSeaOfPlayBeyondTheMap) {
    vux::GameContext& context = BuildContext();
    const auto layout = [&](const wchar_t* path) {
        return vux::RefCounterPtr<vux::TScreen>(
            new vux::TScreen(vux::TScreenDescription(path, vux::TScreenKindScreen), context, vux::LoadProgress()));
    };
    const vux::RefCounterPtr<vux::TScreen> play = layout(L"project/Screens/Game");
    const vux::RefCounterPtr<vux::TScreen> demolish = layout(L"project/Screens/DemolishMode/Demolish");
    EXPECT_NE(play->GetBackgroundColor(), vux::Color(0, 0, 0, 0));
    EXPECT_EQ(demolish->GetBackgroundColor(), play->GetBackgroundColor());
}

// Level 12 plays in the second decade: the mode opens, its opening text is read, one click misses, every cabin is
// clicked, the result shows once the last one is gone, and OK leads back to the menu.
TEST_F(ProductDemolishTest, EveryBuildingTornDownByClicksShowsTheResultAndReturnsToTheMenu) {
    const std::vector<std::string> cabins = SaveTownAt(12, 3);
    headless.Answer(test::kMainMenuPath, ModalResult(L"DemolishMode"));
    headless.WhenActive(test::kTodoTutorPath, [this] {
        headless.Answer(test::kTodoTutorPath, ModalResult(vux::ModalAccepted, std::wstring()));
    });
    headless.Then({"a click beside the buildings", [this] { return Playing(); },
                   [this] {
                       const vux::MousePoint point =
                           PointOf(*TheDemolisher().GetPlayCity().GetCityModel()->GetBuildings()->GetItems().front());
                       // Far above the first cabin: no building there.
                       headless.Click(point.X, 20, vux::MouseButtonLeft);
                   }});
    for (int i = 0; i < 3; ++i) {
        headless.Then({"the view scrolled onto a cabin not yet being demolished", [this] { return Playing(); },
                       [this] {
                           for (const vux::RefCounterPtr<CityCore::Building>& building :
                                TheDemolisher().GetPlayCity().GetCityModel()->GetBuildings()->GetItems()) {
                               if (building->GetDemolishState().DemolishProgress > 0.0f) continue;
                               bool listed = false;
                               for (const auto& running : TheDemolisher().GetDemolitions())
                                   listed = listed || running.Get() == building.Get();
                               if (listed) continue;
                               target = PointOf(*building);
                               clicked.push_back(std::to_string(building->GetPosition().first));
                               return;
                           }
                       }});
        // The click comes once the scrolled view has been drawn: the map hit-tests what is on the screen.
        headless.AfterFrames(2, [this] { headless.Click(target.X, target.Y, vux::MouseButtonLeft); });
    }
    headless.WhenActive(
        kDemolishSolved,
        [this] {
            DemolishSolvedScreen& popup = Screen().GetSolvedPopup();
            result = vux::WideToUtf8(popup.GetDemolishedBuildings().GetText()->GetText()) + " " +
                     vux::WideToUtf8(popup.GetStayClicks().GetText()->GetText()) + " " +
                     vux::WideToUtf8(popup.GetTotalTime().GetText()->GetText());
            const vux::MousePoint ok =
                test::CentreOf(*vux::RequireTObject<vux::TButton>(popup.GetTObjectList(), L"OK"), *headless.Context());
            headless.Click(ok.X, ok.Y, vux::MouseButtonLeft);
            headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
        },
        1800);
    Run();

    ASSERT_TRUE(headless.ScriptDone()) << headless.Trace().Text() << "\n" << Log();
    EXPECT_EQ(clicked, cabins) << "each cabin clicked once";
    EXPECT_EQ(TheDemolisher().GetDemolishedCount(), 3);
    EXPECT_EQ(TheDemolisher().GetMissedClicks(), 1);
    EXPECT_EQ(TheDemolisher().GetBuildingsLeft(), 0);
    EXPECT_EQ(result.substr(0, 7), "3 1 00:") << result;
    EXPECT_EQ(result, "3 1 " + vux::WideToUtf8(CityCore::FormatPlayTime(TheDemolisher().GetSpentTime())));
    EXPECT_GE(TheDemolisher().GetSpentTime(), 5.0f) << "the penalty of the missed click counts";
    EXPECT_EQ(headless.Trace().Count("open " + std::string(kDemolishSolved)), 1);
    EXPECT_EQ(headless.Trace().Count("open " + std::string(test::kMessagePopupPath)), 0) << "no \"DecadeError\"";
    EXPECT_EQ(headless.Trace().Count("open " + std::string(test::kMainMenuPath)), 2) << "back in the main menu";
    EXPECT_EQ(game->GetMainGame()->GetCityModel()->GetBuildings()->GetCount(), 3) << "the player's own town stands";
}

// In the first decade the mode says so and closes; nothing is counted.
TEST_F(ProductDemolishTest, TheFirstDecadeIsRefused) {
    SaveTownAt(3, 1);
    headless.Answer(test::kMainMenuPath, ModalResult(L"DemolishMode"));
    headless.WhenActive(test::kMessagePopupPath, [this] {
        headless.Answer(test::kMessagePopupPath, ModalResult(vux::ModalAccepted, std::wstring()));
        headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
    });
    Run();
    ASSERT_TRUE(headless.ScriptDone()) << headless.Trace().Text() << "\n" << Log();
    EXPECT_EQ(headless.Trace().Count("open " + std::string(test::kTodoTutorPath)), 0);
    EXPECT_EQ(headless.Trace().Count("open " + std::string(test::kMainMenuPath)), 2);
    EXPECT_FALSE(TheDemolisher().IsRunning());
    EXPECT_EQ(TheDemolisher().GetDemolishedCount(), 0);
}

} // namespace
} // namespace Tidewell
