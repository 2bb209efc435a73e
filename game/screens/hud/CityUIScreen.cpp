// Tidewell::CityUIScreen: the head-up display over the city.
#include "game/screens/hud/CityUIScreen.h"

#include <initializer_list>

#include "core/Exception.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "game/screens/hud/CityUISlider.h"
#include "game/screens/hud/HudCover.h"
#include "game/screens/hud/MinimapScreen.h"
#include "game/screens/hud/PlannedScreen.h"
#include "game/screens/hud/SnapshotScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/hud/TodoScreen.h"
#include "game/screens/popups/CheatScreen.h"
#include "model/city/TutorMode.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TImage.h"

namespace Tidewell {

CityUIScreen::CityUIScreen(CityScreen& cityScreen, vux::ScreenManager& manager, vux::LoadProgress progress)
    : vux::CompositeScreen(manager.GetContext()), m_cityScreen(&cityScreen), m_manager(&manager) {
    // Each panel reports its loading into its own slice of `progress`, in the order they are
    // built; the minimap comes after the snapshot because its constructor takes the snapshot.
    m_statistics = new StatisticsScreen(manager, cityScreen, progress.SubRange(0.0f, 0.25f, "Statistics"));
    m_todo = new TodoScreen(cityScreen.GetCityContext(), manager, progress.SubRange(0.25f, 0.29f, "Todo"));
    m_snapshot = new SnapshotScreen(manager, cityScreen, progress.SubRange(0.29f, 0.34f, "Snapshot"));
    m_minimap = new MinimapScreen(*m_snapshot, cityScreen, manager, progress.SubRange(0.34f, 0.37f, "Minimap"));
    m_buildingMenu = new BuildingMenuScreen(cityScreen, manager, progress.SubRange(0.37f, 0.67f, "BuildingMenu"));
    m_planned = new PlannedScreen(manager, cityScreen, progress.SubRange(0.67f, 0.85f, "Planned Tasks"));
    m_changeBuilding = new ChangeBuildingScreen(&manager, &cityScreen, progress.SubRange(0.9f, 1.0f, "ChangeBuilding"));

    vux::WorldProjection* projection = cityScreen.GetInterfaceProjection();
    // The building menu and the change-building popup get no interface projection here.
    for (CityUISubScreen* panel : std::initializer_list<CityUISubScreen*>{
             m_statistics.Get(), m_todo.Get(), m_snapshot.Get(), m_minimap.Get(), m_planned.Get()})
        panel->SetWorldProjection(projection);

    // The change-building popup is kept out of the list: it runs modally from AutoScrollFinished
    // instead of being updated with the panels.
    vux::ScreenList& list = GetScreenList();
    list.Add(m_minimap.Get());
    list.Add(m_snapshot.Get());
    list.Add(m_statistics.Get());
    list.Add(m_todo.Get());
    list.Add(m_buildingMenu.Get());
    list.Add(m_planned.Get());
    progress.SetProgress(1.0f);

    // Made only after every panel exists, because the slider reads them through the getters and
    // moves them out of the picture in its constructor.
    m_slider = new CityUISlider(*this);
    // Needed for AutoScrollFinished, which opens the popup that OnBuildingClick leaves pending.
    cityScreen.GetScroller().AddEventSink(this);
}

CityUIScreen::~CityUIScreen() {
    // Unhooked first, so no scroll event can reach a screen whose panels are being released.
    m_cityScreen->GetScroller().RemoveEventSink(this);
    m_characterClicks.Clear();
    m_slider = nullptr;
    m_snapshot = nullptr;
    m_changeBuilding = nullptr;
    m_planned = nullptr;
    m_minimap = nullptr;
    m_buildingMenu = nullptr;
    m_todo = nullptr;
    m_statistics = nullptr;
}

void CityUIScreen::Reload(vux::LoadProgress progress) {
    // A fresh screen over the same city and manager, loading again from scratch; Replace puts it
    // in this screen's place.
    vux::RefCounterPtr<CityUIScreen> replacement(new CityUIScreen(*m_cityScreen, *m_manager, progress));
    Replace(replacement.Get());
}

void CityUIScreen::Update() {
    m_slider->Update();
    GetScreenList().UpdateAll();
    const vux::VideoMode mode = GetContext().GetWindow().GetMode();
    // Margins start at a size of 0 by 0, so the first Update always computes them; after that only
    // a change of the window size redoes the work.
    if (mode.Width != m_marginsWidth || mode.Height != m_marginsHeight) UpdateScrollMargins();
}

std::vector<vux::RectF> CityUIScreen::GetPanelCovers() {
    vux::Window& window = GetContext().GetWindow();
    return {PanelCover(*m_buildingMenu, window), PanelCover(*m_planned, window), PanelCover(*m_statistics, window),
            PanelCover(*m_todo, window),
            // The marker is over the picture wherever the view is.
            PanelCover(*m_minimap, window, &m_minimap->GetMarker()), PanelCover(*m_snapshot, window)};
}

void CityUIScreen::UpdateScrollMargins() {
    const vux::VideoMode mode = GetContext().GetWindow().GetMode();
    m_marginsWidth = mode.Width;
    m_marginsHeight = mode.Height;
    m_cityScreen->GetScroller().SetCoveredMargins(
        CoverMargins(GetPanelCovers(), static_cast<float>(mode.Width), static_cast<float>(mode.Height)));
}

void CityUIScreen::KeyDown(vux::KeyboardInput& input, int code) {
    CityCore::PlayCity& game = m_cityScreen->GetPlayCity();
    if (code == vux::KeyCodeEscape) {
        // Also while a lesson runs: the pause menu is always at hand.
        game.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &game);
        return;
    }
    // Either N or M may be the key that arrives last, so Ctrl, N and M can be pressed in any
    // order.
    if (code != vux::KeyCodeN && code != vux::KeyCodeM) return;
    if (!input.IsPressed(vux::KeyCodeCtrl) || !input.IsPressed(vux::KeyCodeN) || !input.IsPressed(vux::KeyCodeM))
        return;
    // No cheats while a lesson runs, even when the settings allow them.
    if (game.GetTutorMode()->IsActive()) return;
    if (vux::ReadSettingValue<bool>(*vux::GetProjectSettings(), kCheatsEnablePath, false)) RunCheatPopup();
}

void CityUIScreen::RunCheatPopup() {
    // A failure while creating or running the popup is shown to the player instead of leaving this
    // key handler.
    try {
        vux::ScreenRefCounterPtr<CheatScreen> cheat(new CheatScreen(GetContext(), vux::LoadProgress()));
        m_manager->RunModalScreen(cheat.Get(), false, 0.0);
        vux::ModalResult result;
        cheat->GetResult(result);
        if (result.Code == vux::ModalAccepted) m_cityScreen->GetPlayCity().ExecuteCheat(cheat->GetText());
    } catch (const vux::Exception& e) {
        e.Show();
    }
}

void CityUIScreen::ButtonUp(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& event) {
    // Only left clicks whose stamp is the default DrawStamp are taken as clicks on the map.
    if (event.Button != vux::MouseButtonLeft || event.Info.Stamp != vux::DrawStamp{}) return;
    // A click counted on the heroine is used up here and never opens a building.
    if (CountCharacterClick()) return;
    OnBuildingClick(vux::MousePoint{event.Info.X, event.Info.Y});
}

bool CityUIScreen::CountCharacterClick() {
    CityCore::PlayActor& actor = *m_cityScreen->GetPlayCity().GetActor();
    if (actor.GetGirl()->State != CityCore::StateIdle) return false;
    if (!IsCharacterUnderMouse()) return false;
    // Clicks on the idle heroine that Add turns down return false, so they go on to the building
    // test below.
    if (!m_characterClicks.Add(GetClock().Time)) return false;
    actor.SetReturnToCell(true);
    return true;
}

bool CityUIScreen::IsCharacterUnderMouse() {
    return m_cityScreen->GetCityDrawer().IsGirlAt(GetContext().GetWindow().GetMouseInput().Position);
}

void CityUIScreen::OnBuildingClick(const vux::MousePoint& point) {
    vux::RefCounterPtr<CityCore::Building> building = m_cityScreen->GetCityDrawer().HitTest(point);
    if (!building) return;
    // A lesson may forbid the building; such clicks do nothing at all.
    if (!m_cityScreen->GetPlayCity().GetTutorMode()->IsBuildingAllowed(building.Get())) return;
    if (!building->IsReady()) return;
    m_changeBuilding->SetBuilding(building);
    // The building comes to lie left of the view's centre, beside the popup's panel.
    const CityCore::FloatPair site = building->GetSitePosition();
    // Aiming right of the building by the popup panel's width leaves the building left of the
    // view's centre.
    const vux::Vec2F target(site.first + m_changeBuilding->GetCurrentPanelWidth(), site.second);
    m_cityScreen->GetScroller().ScrollTo(CityCore::ScrollMode::Slow, target);
    // A second click before the scroll ends sets a new building and target; only one popup opens.
    m_popupPending = true;
}

void CityUIScreen::AutoScrollFinished(CityCore::GroundScroller* /*scroller*/) {
    // Any finished automatic scroll opens the pending popup, not only the one OnBuildingClick
    // started.
    if (!m_popupPending) return;
    m_popupPending = false;
    m_manager->RunModalScreen(m_changeBuilding.Get(), false, 0.0);
}

} // namespace Tidewell
