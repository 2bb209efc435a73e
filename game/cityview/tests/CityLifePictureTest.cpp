// Life in the city of the product's data drawn on the software device: the heroine painting a house, a house coming
// down, a closed house with a planned task's badge, and a house waiting for its colour.
#include <gtest/gtest.h>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "display/graphics/Sprite.h"
#include "display/testing/ClockDriver.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/buildings/BuildingPartDrawers.h"
#include "game/cityview/buildings/BuildingTaskOverlays.h"
#include "game/cityview/testing/FreeCell.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/work/ActorGirl.h"
#include "model/work/PlayActor.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/testing/PictureFixture.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"

namespace Tidewell {
namespace {

class CityLifePictureTest : public vux::test::PictureFixture {
protected:
    CityLifePictureTest() {
        ReadDataFrom(BAYVANE_SOURCE_DATA_DIR);
        vux::RegisterLayoutTypes();
    }
};

using test::FreeCell;

TEST_F(CityLifePictureTest, TheProductDataHasEveryTemplateOfThePartsOverlaysAndHeroine) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<vux::test::ProbeScreen> parent(new vux::test::ProbeScreen(context, L"Game"));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    vux::RefCounterPtr<CityScreen> screen(new CityScreen(city.Get(), parent.Get(), manager.Get(), vux::LoadProgress()));
    const vux::TObjectList& overlays = screen->GetCityContext().GetCityObjects().GetOverlayObjects();
    for (const wchar_t* name :
         {L"DemolishSmall", L"DemolishMedium", L"DemolishBig", L"DemolishGreen", L"MarkerClosed", L"MarkerForRent"}) {
        vux::RefCounterPtr<vux::TImage> found;
        EXPECT_TRUE(vux::FindTObject(overlays, name, found)) << vux::WideToUtf8(name);
    }
    // Every kind's badge and its disappearing: optional to the drawers, but the product shows them all.
    for (const wchar_t* kind :
         {L"Lodging", L"Recreation", L"Leisure", L"Paint", L"Upgrade", L"Demolish", L"Clean", L"Deliver", L"Repair"}) {
        vux::RefCounterPtr<vux::TImage> badge;
        EXPECT_TRUE(vux::FindTObject(overlays, std::wstring(L"Planned") + kind, badge)) << vux::WideToUtf8(kind);
        vux::RefCounterPtr<vux::TSpriteAni> gone;
        EXPECT_TRUE(vux::FindTObject(overlays, std::wstring(L"Planned") + kind + L"_Disappear", gone))
            << vux::WideToUtf8(kind);
    }
    {
        // The copies found here let go of the screen's objects before the screen goes.
        vux::RefCounterPtr<vux::TSpriteAni> check;
        EXPECT_TRUE(vux::FindTObject(overlays, L"PlannedCheckMark", check));
        vux::RefCounterPtr<vux::TParticleEmitter> bang;
        ASSERT_TRUE(vux::FindTObject(overlays, L"Demolish", bang));
        EXPECT_NE(bang->GetEmitter(), nullptr) << "the emitter is in the effects file";
    }
    for (const wchar_t* name : BuildingSelectColorDrawer::kColorButtons) {
        vux::RefCounterPtr<vux::TButton> button;
        EXPECT_TRUE(vux::FindTObject(overlays, name, button)) << vux::WideToUtf8(name);
    }
    // The heroine: made with every clip (a missing one raises), with her walking sound.
    GirlDrawer* girl = screen->GetCityDrawer().GetGirlDrawer();
    ASSERT_NE(girl, nullptr);
    screen = nullptr;
    manager->Shutdown();
}

TEST_F(CityLifePictureTest, TheHeroinePaintsBesideADemolitionAClosedHouseAndAColourChoice) {
    vux::GameContext& context = BuildContext();
    context.GetWindow().SetMode(vux::VideoMode{800, 600, 32}, false);
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<vux::test::ProbeScreen> parent(new vux::test::ProbeScreen(context, L"Game"));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    city->GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
    vux::RefCounterPtr<CityScreen> screen(new CityScreen(city.Get(), parent.Get(), manager.Get(), vux::LoadProgress()));
    screen->SetActive(true);
    vux::RefCounterPtr<CityCore::BuildingInfo> cabin;
    ASSERT_TRUE(CityCore::BuildingInfoFactory::Instance().FindInfo(L"L_Cabin", cabin));

    // Four cabins side by side near the view's middle.
    const auto place = [&](CityCore::BuildingColor color) {
        const CityCore::CellPos cell = FreeCell(*screen, *cabin, 0);
        EXPECT_NE(cell.i, -1000) << "no place for a cabin near the view";
        const vux::RefCounterPtr<CityCore::Building> building =
            city->GetCityModel()->AddBuilding(cabin, {cell.i, cell.j});
        building->GetBuildState().BuildProgress = 1.0f;
        building->GetPaintState().Color = color;
        building->GetPaintState().SelectColorWaiting = color == CityCore::ColorNone;
        return building;
    };
    const vux::RefCounterPtr<CityCore::Building> painted = place(CityCore::ColorRed);
    const vux::RefCounterPtr<CityCore::Building> demolished = place(CityCore::ColorBlue);
    const vux::RefCounterPtr<CityCore::Building> closed = place(CityCore::ColorYellow);
    // Waiting for its colour: the colour buttons are made with its drawer.
    const vux::RefCounterPtr<CityCore::Building> waiting = place(CityCore::ColorNone);
    painted->GetPaintState().ColorInProgress = CityCore::ColorGreen;
    painted->GetPaintState().PaintProgress = 0.5f;
    demolished->GetDemolishState().DemolishProgress = 0.45f;
    closed->GetClickState().OverdueProgress = 1.0f;
    city->GetActor()->AddPaintTask(closed, CityCore::ColorPurple);

    // The heroine paints from the cell in front of the house.
    CityCore::ActorGirl& girl = *city->GetActor()->GetGirl();
    girl.Position = {static_cast<float>(painted->GetPosition().first),
                     static_cast<float>(painted->GetPosition().second - 1)};
    girl.State = CityCore::StatePaint;
    // The drawers made anew from this state, as after a load; then a third of a second of drawing (the model stands
    // still, so that she keeps to her work).
    screen->GetCityDrawer().Rebuild(vux::LoadProgress(), true);
    vux::test::ClockDriver clock(screen->GetClock(), 1.0f / 60.0f);
    for (int frame = 0; frame < 20; ++frame) {
        clock.Step();
        screen->GetCityDrawer().GetMapDrawer().Update();
    }

    const auto draw = [&](const char* name) {
        return Capture(
            [&] {
                context.GetRenderer()->Clear(vux::Color(46, 134, 193));
                screen->Draw();
            },
            name);
    };
    const vux::RefCounterPtr<vux::Image> life = draw("city_life.png");
    GirlDrawer* heroine = screen->GetCityDrawer().GetGirlDrawer();
    ASSERT_NE(heroine, nullptr);
    ASSERT_NE(heroine->GetCurrentSprite(), nullptr);
    EXPECT_TRUE(heroine->GetCurrentSprite()->GetName().rfind(L"PaintLoop", 0) == 0)
        << vux::WideToUtf8(heroine->GetCurrentSprite()->GetName());
    heroine->SetHidden(true);
    const vux::RefCounterPtr<vux::Image> without = draw("city_life_without_her.png");
    heroine->SetHidden(false);

    // Her dress, twenty pixels above her feet in the middle of her cell, is drawn only while she is shown.
    const vux::ProjectionMapping mapping =
        vux::WorldProjection::GetMapping(context.GetWindow(), *screen->GetWorldProjection());
    const auto windowPoint = [&](float x, float y) {
        return vux::Vec2F((x - mapping.World.left) / (mapping.World.right - mapping.World.left) * 800.0f,
                          (y - mapping.World.top) / (mapping.World.bottom - mapping.World.top) * 600.0f);
    };
    const CityCore::MapPoint feet = heroine->GetActorGirlPosition();
    const vux::Vec2F dress = windowPoint(feet.x + 64.0f, feet.y - 20.0f);
    ASSERT_TRUE(dress.x > 0 && dress.x < 800 && dress.y > 0 && dress.y < 600) << dress.x << "," << dress.y;
    EXPECT_NE(vux::test::WorldPixel(*life, dress.x, dress.y), vux::test::WorldPixel(*without, dress.x, dress.y));

    // The house coming down shows frame 3 of 8 in place of its picture; the closed one its sign; the queued paint
    // task its badge.
    const auto drawerOf = [&](CityCore::Building& building) -> BuildingDrawer* {
        vux::RefCounterPtr<CityCore::MapItemDrawer> found;
        screen->GetCityDrawer().GetMapDrawer().FindItemDrawer(BuildingDrawerPredicate(&building.GetWorkSite()), found);
        return dynamic_cast<BuildingDrawer*>(found.Get());
    };
    BuildingDrawer* down = drawerOf(*demolished);
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(down->IsPictureReplaced());
    for (const auto& part : down->GetSubDrawers())
        if (auto* demolish = dynamic_cast<DemolishBuildingSubDrawer*>(part.Get())) {
            EXPECT_EQ(demolish->GetPicture().GetSprite()->GetFrameIndex(), 3);
        }
    BuildingDrawer* shut = drawerOf(*closed);
    ASSERT_NE(shut, nullptr);
    for (const auto& part : shut->GetSubDrawers())
        if (auto* sign = dynamic_cast<ClosedBuildingSubDrawer*>(part.Get())) {
            EXPECT_EQ(sign->GetMarker(), sign->GetClosedMarker());
        }
    EXPECT_TRUE(waiting->GetPaintState().IsWaitingForColor());
    screen = nullptr;
    manager->Shutdown();
}

} // namespace
} // namespace Tidewell
