// The city of the product's data drawn on the software device: ground, a finished and a growing building, the marker.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/testing/FreeCell.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/testing/PictureFixture.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

// Reads the product's own data and registers the layout types, so the real screen layouts can be
// built.
class CityScreenPictureTest : public vux::test::PictureFixture {
protected:
    CityScreenPictureTest() {
        // The product's data, read where it is kept.
        ReadDataFrom(BAYVANE_SOURCE_DATA_DIR);
        vux::RegisterLayoutTypes();
    }

    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const wchar_t* name) {
        vux::RefCounterPtr<CityCore::BuildingInfo> info;
        CityCore::BuildingInfoFactory::Instance().FindInfo(name, info);
        return info;
    }
};

using test::FreeCell;

TEST_F(CityScreenPictureTest, BuildingsStandOnTheirCellsBesideTheStreet) {
    vux::GameContext& context = BuildContext();
    // The 800 × 600 mode fixes the window size that windowPoint scales onto.
    context.GetWindow().SetMode(vux::VideoMode{800, 600, 32}, false);
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<vux::test::ProbeScreen> parent(new vux::test::ProbeScreen(context, L"Game"));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    city->GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
    vux::RefCounterPtr<CityScreen> screen(new CityScreen(city.Get(), parent.Get(), manager.Get(), vux::LoadProgress()));
    screen->SetActive(true);

    const vux::RefCounterPtr<CityCore::BuildingInfo> cabin = Type(L"L_Cabin");
    ASSERT_TRUE(cabin);
    // FreeCell reports -1000 in i when it finds no place, and the test stops there.
    const CityCore::CellPos first = FreeCell(*screen, *cabin, 0);
    ASSERT_NE(first.i, -1000) << "no place for a cabin near the view";
    // Each picture clears to the same colour before drawing, so pixel changes come from the city
    // alone.
    const auto draw = [&](const char* name) {
        return Capture(
            [&] {
                context.GetRenderer()->Clear(vux::Color(46, 134, 193));
                screen->Draw();
            },
            name);
    };
    vux::RefCounterPtr<vux::Image> bare = draw("city_bare.png");

    const vux::RefCounterPtr<CityCore::Building> finished =
        city->GetCityModel()->AddBuilding(cabin, {first.i, first.j});
    finished->GetBuildState().BuildProgress = 1.0f;
    // The second search runs after the first cabin has been added, so it must find another cell.
    const CityCore::CellPos second = FreeCell(*screen, *cabin, 0);
    ASSERT_NE(second.i, -1000);
    const vux::RefCounterPtr<CityCore::Building> growing =
        city->GetCityModel()->AddBuilding(cabin, {second.i, second.j});
    growing->GetBuildState().BuildProgress = 0.5f;
    screen->GetClock().Delta = 1.0f / 60.0f;
    // One update at a 60th of a second lets the screen take up the new buildings before the
    // drawing.
    screen->Update();
    vux::RefCounterPtr<vux::Image> built = draw("city_buildings.png");

    // The finished cabin covers the middle of its own cells.
    const vux::ProjectionMapping mapping =
        vux::WorldProjection::GetMapping(context.GetWindow(), *screen->GetWorldProjection());
    // A map point in the 800 × 600 window.
    const auto windowPoint = [&](float x, float y) {
        // Maps the world rectangle linearly onto the window. For example, with left 0 and right
        // 1600, x 400 gives 400 / 1600 × 800 = 200.
        return vux::Vec2F((x - mapping.World.left) / (mapping.World.right - mapping.World.left) * 800.0f,
                          (y - mapping.World.top) / (mapping.World.bottom - mapping.World.top) * 600.0f);
    };
    const CityCore::FloatPair site = finished->GetSitePosition();
    // Ten units above the site point, a spot the finished cabin's picture is expected to cover.
    const vux::Vec2F at = windowPoint(site.first, site.second - 10.0f);
    // The point must lie inside the window, or the pixel comparison would read outside the
    // picture.
    ASSERT_TRUE(at.x > 0 && at.x < 800 && at.y > 0 && at.y < 600) << at.x << "," << at.y;
    EXPECT_NE(vux::test::WorldPixel(*built, at.x, at.y), vux::test::WorldPixel(*bare, at.x, at.y));

    // A cabin being placed: green tiles and the ghost on a free place.
    const CityCore::CellPos third = FreeCell(*screen, *cabin, 2);
    screen->StartBuildMarker(*cabin);
    screen->GetBuildMarker()->MoveTo(third);
    // The marker is checked as placeable, so the picture shows the free-place tiles.
    EXPECT_TRUE(screen->GetBuildMarker()->CanPlace());
    vux::RefCounterPtr<vux::Image> marked = draw("city_marker.png");
    // Adding 0.5 to both cell indices gives the middle of the cell rather than its corner.
    const CityCore::MapPoint middle = city->GetGroundMap()->GetGrid().CellToPoint(third.i + 0.5, third.j + 0.5);
    const vux::Vec2F tile = windowPoint(middle.x, middle.y);
    EXPECT_NE(vux::test::WorldPixel(*marked, tile.x, tile.y), vux::test::WorldPixel(*built, tile.x, tile.y));
    // The marker is ended and the manager shut down before the fixture is torn down.
    screen->EndBuildMarker(false);
    manager->Shutdown();
}

TEST_F(CityScreenPictureTest, TheProductDataHasEveryOverlayTheDrawersRequire) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<vux::test::ProbeScreen> parent(new vux::test::ProbeScreen(context, L"Game"));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    vux::RefCounterPtr<CityScreen> screen(new CityScreen(city.Get(), parent.Get(), manager.Get(), vux::LoadProgress()));
    const vux::TObjectList& overlays = screen->GetCityContext().GetCityObjects().GetOverlayObjects();
    struct Required {
        const wchar_t* name;
        bool (*found)(const vux::TObjectList&, const wchar_t*);
    };
    // Each checker looks the name up as one object type, so an object with the right name but the
    // wrong type fails the check.
    const auto image = [](const vux::TObjectList& list, const wchar_t* name) {
        vux::RefCounterPtr<vux::TImage> object;
        return vux::FindTObject(list, name, object);
    };
    const auto animation = [](const vux::TObjectList& list, const wchar_t* name) {
        vux::RefCounterPtr<vux::TSpriteAni> object;
        return vux::FindTObject(list, name, object);
    };
    const auto text = [](const vux::TObjectList& list, const wchar_t* name) {
        vux::RefCounterPtr<vux::TText> object;
        return vux::FindTObject(list, name, object);
    };
    const auto emitter = [](const vux::TObjectList& list, const wchar_t* name) {
        vux::RefCounterPtr<vux::TParticleEmitter> object;
        return vux::FindTObject(list, name, object);
    };
    const auto button = [](const vux::TObjectList& list, const wchar_t* name) {
        vux::RefCounterPtr<vux::TButton> object;
        return vux::FindTObject(list, name, object);
    };
    const Required required[] = {
        {L"AgingStarGreen", image},
        {L"AgingStarRed", image},
        {L"AgingCountdown", text},
        {L"UpgradePulse", emitter},
        {L"TimedProgress", animation},
        {L"TimedProgressFull", image},
        {L"TimedClean", button},
        {L"TimedClean_Blocked", button},
        {L"TimedDeliver", button},
        {L"TimedDeliver_Blocked", button},
        {L"TimedRepair", button},
        {L"TimedRepair_Blocked", button},
        {L"MoneyIncreaseAtBuilding",
         [](const vux::TObjectList& list, const wchar_t* name) {
             vux::RefCounterPtr<vux::TFlyingText> object;
             return vux::FindTObject(list, name, object);
         }},
    };
    // The name is converted to UTF-8 so the failure message can show which overlay is missing.
    for (const Required& r : required) EXPECT_TRUE(r.found(overlays, r.name)) << vux::WideToUtf8(r.name);
    // The screen is released before the manager shuts down.
    screen = nullptr;
    manager->Shutdown();
}

} // namespace
} // namespace Tidewell
