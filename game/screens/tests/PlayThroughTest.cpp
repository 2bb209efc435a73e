// The game played by a person's hand, headless: a building from the build menu placed with the mouse, its popup
// opened with a click and a new colour ordered there, then the pause menu and the way back to the main menu; the
// screens passed and the saved game are checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/cityview/CityScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/buildmenu/BuildingChoicePanel.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/change/ChangeBuildingPanel.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "game/screens/change/ColorPanel.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/CityUISlider.h"
#include "game/screens/testing/ClickPlacer.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/buildings/Building.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/PlacementOracle.h"
#include "model/work/PlayActor.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "screens/tobjects/TButton.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

// The change-building popup's path: its activation triggers the colour step below, and its place
// among the opened screens is checked after the run.
constexpr const char* kChange = "project/Popups/ChangeBuilding";

// The building standing at the cell, or null.
vux::RefCounterPtr<CityCore::Building> BuildingAt(CityCore::PlayCity& city, CityCore::IntPair cell) {
    // Returns the first building in the model's list whose position equals the cell, and null if
    // none matches. It is used both on the running city and on the city loaded after the run.
    for (const auto& building : city.GetCityModel()->GetBuildings()->GetItems())
        if (building->GetPosition() == cell) return building;
    return nullptr;
}

// Each accessor dereferences `game` and the screen it returns, so they are called only from the
// script's steps, which run inside `engine.Run`.
class PlayThroughTest : public test::ProductProgramTest {
protected:
    GameScreen& Screen() { return *game->GetGameScreen(); }
    CityUIScreen& Hud() { return Screen().GetHud(); }
    BuildingMenuScreen& Menu() { return *Hud().GetBuildingMenuScreen(); }
    ChangeBuildingScreen& Popup() { return *Hud().GetChangeBuildingScreen(); }
    CityCore::PlayCity& City() { return *game->GetMainGame(); }
    vux::GameContext& Context() { return *headless.Context(); }
    void ClickOn(vux::TObject& object) {
        // CentreOf maps the object's centre to window coordinates through the context, so the left
        // click goes through the headless platform's input.
        const vux::MousePoint point = test::CentreOf(object, Context());
        headless.Click(point.X, point.Y, vux::MouseButtonLeft);
    }
};

TEST_F(PlayThroughTest, BuildFromTheMenuPaintThroughThePopupPauseAndLeave) {
    PlayAsANewPlayer(L"Ann");
    SkipTheTutorial();

    vux::RefCounterPtr<CityCore::BuildingInfo> type;
    CityCore::IntPair cell{};
    std::unique_ptr<test::ClickPlacer> placer;
    vux::RefCounterPtr<CityCore::Building> building;
    // Each step waits until its condition holds, then runs its action. The steps follow one
    // another in the order given here.
    headless.Then({"playing, the display in place",
                   [&] { return exits.IsPlaying() && Hud().GetSlider().GetProgress() >= 1.0f; },
                   [&] {
                       // The lessons are not part of this run.
                       City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
                       ClickOn(Menu().GetCategoryButton(CityCore::CategoryLodging, false));
                   }});
    headless.Then({"the lodgings offered", [&] { return Menu().GetChoicePanel().IsOpenOn(CityCore::CategoryLodging); },
                   [&] {
                       // The first lodging offered is kept, so the placement and the saved game
                       // can be checked against the same type.
                       type = Menu().GetChoicePanel().GetBuildings().at(0);
                       ClickOn(*Menu().GetChoicePanel().FindChoiceButton(0));
                   }});
    headless.Then({"the marker taken from the menu", [&] { return Screen().GetCityScreen().IsPlacing(); },
                   [&] {
                       EXPECT_FALSE(Menu().GetChoicePanel().IsOpen()) << "a choice closes the menu";
                       // The oracle reads the ground of the level's current decade and wants a
                       // street in front of each plot. This matches the city screen, so the chosen
                       // cell is one that a click can place on.
                       CityCore::sim::PlacementOracle oracle(City());
                       oracle.ReadGround(City().GetLevel()->GetDecade());
                       oracle.SetStreetInFrontRequired(true);
                       const std::vector<CityCore::IntPair> plots = oracle.FreePlots(*type);
                       ASSERT_FALSE(plots.empty());
                       cell = plots.front();
                       placer = std::make_unique<test::ClickPlacer>(headless, Screen().GetCityScreen());
                       // Order only sets up the placement. The clicks themselves come from Step in
                       // the next step's condition.
                       EXPECT_TRUE(placer->Order(type, cell, false)) << placer->GetFailure();
                   }});
    // While the placer is busy, the condition advances it by one Step per check. The step ends
    // once the placer is idle or a Step returns false.
    headless.Then({"placed by a click", [&] { return !placer->IsBusy() || !placer->Step(); },
                   [&] { EXPECT_EQ(placer->GetPlacements(), 1) << placer->GetFailure(); }});
    // The last field is a frame budget, here 60 * 600 = 36000 frames, for construction to finish.
    headless.Then(
        {"built",
         [&] {
             // The lookup is repeated on every check until a building stands at the cell with its
             // build progress at 1 or more.
             building = BuildingAt(City(), cell);
             return building && building->GetBuildState().BuildProgress >= 1.0f;
         },
         [&] {
             // The colour of a new building is chosen on the map, which this run does not draw yet.
             building->GetPaintState().PaintAtOnce(CityCore::ColorRed, City().GetClock()->GetCityTime());
             ASSERT_TRUE(building->IsReady());
             const CityCore::MapPoint site{building->GetSitePosition().first, building->GetSitePosition().second};
             CityScreen& map = Screen().GetCityScreen();
             // The map scrolls at once so the site is in view before it is projected into the
             // window. The click then lands on the building.
             map.GetScroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(site.x, site.y));
             const vux::MousePoint point = test::WorldToWindow(
                 site.x, site.y, vux::WorldProjection::GetMapping(Context().GetWindow(), *map.GetWorldProjection()));
             headless.Click(point.X, point.Y, vux::MouseButtonLeft);
         },
         60 * 600});
    // This handler runs when the popup becomes active, not as a link in the Then chain. It checks
    // that the popup shows the clicked building, then picks blue.
    headless.WhenActive(kChange, [&] {
        EXPECT_EQ(Popup().GetBuilding().Get(), building.Get());
        ColorPanel* colours = Popup().GetCurrentPanel()->GetColorPanel();
        ASSERT_NE(colours, nullptr);
        ClickOn(colours->GetColourButton(CityCore::ColorBlue));
    });
    // The selection is awaited on the panel first. The repaint after the paint button is awaited
    // on the model's building.
    headless.Then({"blue chosen",
                   [&] { return Popup().GetCurrentPanel()->GetColorPanel()->GetSelected() == CityCore::ColorBlue; },
                   [&] { ClickOn(Popup().GetCurrentPanel()->GetColorPanel()->GetPaintButton()); }});
    headless.Then({"repainted blue", [&] { return building->GetPaintState().Color == CityCore::ColorBlue; },
                   [&] {
                       // The main menu's answer is set before play is left, so the way out ends at
                       // the main menu with Exit and Run below can return.
                       headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                       exits.Leave(GameScreenMenu);
                   },
                   60 * 600});

    // The game is created only after the script is set up. The block destroys the engine before
    // the trace is read.
    game = std::make_unique<TidewellGame>();
    {
        vux::GameEngine engine(headless.Platform());
        engine.Run(*game);
    }
    ASSERT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    const std::vector<std::string> opened = headless.Trace().Opened();
    // This gives the index of a path's first opening, or the list's size if it never opened. For
    // example, if kChange is missing, it equals the pause's index when that is missing too, and
    // EXPECT_LT fails.
    const auto at = [&](const std::string& path) {
        return std::find(opened.begin(), opened.end(), path) - opened.begin();
    };
    EXPECT_LT(at("project/Screens/Game"), at(kChange));
    EXPECT_LT(at(kChange), at(test::GameExitScript::kPause));
    EXPECT_LT(at(test::GameExitScript::kPause), at(test::GameExitScript::kGameExit));
    EXPECT_EQ(opened.back(), test::kMainMenuPath);

    // The game was saved on the way out, with the blue building.
    placer.reset();
    building = nullptr;
    game.reset();
    // A second city, separate from the game that was just reset. The cell and type recorded during
    // play are enough to find the building in it.
    CityCore::PlayCity saved(false);
    const vux::RefCounterPtr<CityCore::Building> kept = BuildingAt(saved, cell);
    ASSERT_TRUE(kept);
    // `kept` is a different object from the one built during play, so the type is compared by its
    // internal name.
    EXPECT_EQ(kept->GetInfo()->InternalName, type->InternalName);
    EXPECT_EQ(kept->GetPaintState().Color, CityCore::ColorBlue);
}

} // namespace
} // namespace Tidewell
