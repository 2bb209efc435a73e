// The city drawer: rebuilding the map drawer and answering what lies where.
#include "game/cityview/PlayCityDrawer.h"

#include "core/Log.h"
#include "core/SettingsLoader.h"
#include "display/image/WorldProjection.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/landmarks/DecadeBuildingAnimationDrawer.h"
#include "model/level/Level.h"
#include "model/map/GroundMap.h"
#include "model/work/PlayActor.h"
#include "screens/core/Screen.h"

namespace Tidewell {

// Ten levels make a decade: level index 1 to 10 gives (0..9)/10+1 = 1, index 11 gives 10/10+1 = 2,
// and index 21 gives 3; no level, or an index of 0 or below, gives 0.
int GetCurrentDecade(const CityCore::PlayCity& city) {
    const vux::RefCounterPtr<CityCore::Level>& level = city.GetLevel();
    const int levelNumber = level ? level->GetLevelIndex() : 0;
    return levelNumber > 0 ? (levelNumber - 1) / 10 + 1 : 0;
}

namespace {

// Data without the layouts of the sky, the landmark and the disasters draws the city without them (the warning
// names what is missing).
bool HasLayout(const std::wstring& path, const wchar_t* what) {
    vux::RefCounterPtr<vux::SettingsNode> node;
    // Only whether the node loads matters; the loaded node itself is dropped.
    if (vux::TryLoadSettingsNode(path, node)) return true;
    vux::Log(vux::LogWarning) << L"City: no layout \"" << path << L"\"; " << what << L" not drawn.";
    return false;
}

} // namespace

// The drawing context is built on the ground map's grid; its later cell conversions all go through
// that grid.
PlayCityDrawer::PlayCityDrawer(PlayCityContext* context, vux::LoadProgress progress)
    : m_context(context),
      m_drawingContext(
          new CityCore::MapDrawingContext(context->GetScreen(), &context->GetPlayCity().GetGroundMap()->GetGrid())) {
    CityCore::PlayCity& city = context->GetPlayCity();
    float first = 0.0f;
    // With the heroine, progress is split as girl 0–0.2, clouds 0.2–0.4, seagull 0.4–0.6 and map
    // 0.6–1.0; without her, each later share moves down by 0.2, so the map gets 0.4–1.0.
    if (!city.IsDemolishMode() && city.GetActor() && city.GetActor()->GetGirl()) {
        m_girlDrawer = new GirlDrawer(m_drawingContext.Get(), city.GetActor()->GetGirl().Get(),
                                      progress.SubRange(0.0f, 0.2f, "Girl"));
        first = 0.2f;
    }
    if (HasLayout(std::wstring(CityObjects::kOverlayPath) + L"/TButton/DecadeBuilding", L"the landmark's button is"))
        m_decadeBuildingDrawer = new DecadeBuildingDrawer(m_drawingContext.Get(), context);
    m_cloudsDrawer = new CloudsDrawer(&city, m_drawingContext.Get(), progress.SubRange(first, first + 0.2f, "Clouds"));
    if (HasLayout(std::wstring(L"project/") + SeagullDrawer::kSettingsPath, L"the seagull is"))
        m_seagullDrawer =
            new SeagullDrawer(&city, m_drawingContext.Get(), progress.SubRange(first + 0.2f, first + 0.4f, "Seagull"));
    // The own drawers must exist before this first build, because Rebuild adds them to the new map
    // drawer.
    Rebuild(progress.SubRange(first + 0.4f, 1.0f, "Map"), true);
    m_context->GetPlayCity().AddEventSink(this);
}

PlayCityDrawer::~PlayCityDrawer() {
    // Unsubscribing first keeps a state change from starting a rebuild while the members are
    // released.
    m_context->GetPlayCity().RemoveEventSink(this);
    // The map drawer goes first: the heroine's drawer leaves its whirl protocol only once nothing draws her.
    m_mapDrawer = nullptr;
    m_disasterController = nullptr;
    m_girlDrawer = nullptr;
    m_decadeBuildingDrawer = nullptr;
    m_cloudsDrawer = nullptr;
    m_seagullDrawer = nullptr;
}

void PlayCityDrawer::Rebuild(vux::LoadProgress progress, bool force) {
    CityCore::PlayCity& city = m_context->GetPlayCity();
    const int decade = GetCurrentDecade(city);
    // A rebuild is skipped only when a map drawer exists, force is off and the ground view already
    // shows this decade; m_groundController is read only after m_mapDrawer is checked, since both
    // are set together at the end.
    if (m_mapDrawer && !force && m_groundController->GetView()->GetDecade() == decade) {
        progress.SetProgress(1.0f);
        return;
    }
    // Everything is built into locals first; the members change only at the end, so the previous
    // map drawer stays in place if a constructor throws.
    vux::RefCounterPtr<CityCore::MapDrawer> mapDrawer(new CityCore::MapDrawer(m_drawingContext.Get()));
    vux::RefCounterPtr<CityCore::GroundTileDrawerController> ground(new CityCore::GroundTileDrawerController(
        city.GetGroundMap()->GetDecadeView(decade).Get(), mapDrawer.Get(), progress.SubRange(0.0f, 0.5f, "Ground")));
    vux::RefCounterPtr<BuildingDrawerController> buildings(
        new BuildingDrawerController(m_context.Get(), mapDrawer.Get(), progress.SubRange(0.5f, 1.0f, "Buildings")));
    vux::RefCounterPtr<DisasterDrawerController> disasters;
    if (HasLayout(DisasterDrawerController::kObjectsPath, L"hurricanes and ruins are"))
        disasters = new DisasterDrawerController(mapDrawer.Get(), m_context.Get());
    // The heroine's drawer and its extra drawer are kept across rebuilds and added again to each
    // new map drawer.
    if (m_girlDrawer) {
        mapDrawer->AddItemDrawer(m_girlDrawer.Get());
        mapDrawer->AddItemDrawer(&m_girlDrawer->GetExtraDrawer());
    }
    // Own drawers left null because their layout is missing are skipped.
    for (CityCore::MapItemDrawer* own : {static_cast<CityCore::MapItemDrawer*>(m_decadeBuildingDrawer.Get()),
                                         static_cast<CityCore::MapItemDrawer*>(m_cloudsDrawer.Get()),
                                         static_cast<CityCore::MapItemDrawer*>(m_seagullDrawer.Get())})
        if (own != nullptr) mapDrawer->AddItemDrawer(own);
    const vux::RefCounterPtr<CityCore::BuildingOffice>& office = city.GetBuildingOffice();
    // One landmark animation is added for each decade from 1 to the current one; for decade 3,
    // decades 1, 2 and 3 are asked, and decades without a landmark are skipped. Without a building
    // office, no animation is added.
    for (int d = 1; office && d <= decade; ++d) {
        const vux::RefCounterPtr<CityCore::DecadeBuilding> landmark = office->GetDecadeBuilding(d);
        if (!landmark) continue;
        const vux::RefCounterPtr<CityCore::MapItemDrawer> animation(
            new DecadeBuildingAnimationDrawer(landmark.Get(), m_drawingContext.Get()));
        mapDrawer->AddItemDrawer(animation.Get());
    }
    // Overwriting the members releases the previous drawers, with the map drawer replaced last.
    m_disasterController = disasters;
    m_buildingController = buildings;
    m_groundController = ground;
    m_mapDrawer = mapDrawer;
}

void PlayCityDrawer::StateChanged(CityCore::PlayCity*, int flags) {
    // A replaced state forces the rebuild; any other flags rebuild only when the decade changed.
    // The default progress reports to no bar.
    Rebuild(vux::LoadProgress(), (flags & CityCore::PlayCityEventSink::kStateReplaced) != 0);
}

vux::Vec2F PlayCityDrawer::WindowPointToWorld(const vux::MousePoint& windowPoint) const {
    vux::Screen& screen = *m_context->GetScreen();
    vux::WorldProjection* projection = screen.GetWorldProjection();
    // Without a world projection, window coordinates are used unchanged as world coordinates.
    if (projection == nullptr) return vux::Vec2F{static_cast<float>(windowPoint.X), static_cast<float>(windowPoint.Y)};
    return vux::WorldProjection::ScreenToWorld(
        windowPoint.X, windowPoint.Y, vux::WorldProjection::GetMapping(screen.GetContext().GetWindow(), *projection));
}

CityCore::CellPos PlayCityDrawer::WindowPointToCell(const vux::MousePoint& windowPoint) const {
    const vux::Vec2F world = WindowPointToWorld(windowPoint);
    return m_drawingContext->GetGrid().PointToCell(world.x, world.y);
}

CityCore::FloatPair PlayCityDrawer::WindowPointToCellFraction(const vux::MousePoint& windowPoint) const {
    const vux::Vec2F world = WindowPointToWorld(windowPoint);
    return m_drawingContext->GetGrid().PointToCellFraction(world.x, world.y);
}

vux::RefCounterPtr<CityCore::Building> PlayCityDrawer::HitTest(const vux::MousePoint& windowPoint) const {
    vux::RefCounterPtr<CityCore::MapItemDrawer> found;
    // Returns null when no item drawer covers the cell; otherwise returns the building that
    // GetDrawerMapHit reports for the drawer that was hit.
    if (!m_mapDrawer->HitTest(WindowPointToCell(windowPoint), found)) return nullptr;
    return GetDrawerMapHit(*found).building;
}

bool PlayCityDrawer::IsGirlAt(const vux::MousePoint& windowPoint) const {
    vux::RefCounterPtr<CityCore::MapItemDrawer> found;
    // No heroine drawer is found in demolish mode, so the answer there is false.
    m_mapDrawer->FindItemDrawer(GirlDrawerPredicate(), found);
    if (!found) return false;
    vux::RectI cells;
    found->GetBounds(cells);
    const CityCore::CellPos cell = WindowPointToCell(windowPoint);
    // The bounds are half-open: with left 4 and right 6, cells i = 4 and 5 count as hits and i = 6
    // does not; top and bottom work the same way.
    return cells.left <= cell.i && cell.i < cells.right && cells.top <= cell.j && cell.j < cells.bottom;
}

vux::RefCounterPtr<AreaHitTestInfo> PlayCityDrawer::CreateAreaHitTestInfo(const vux::RectI& cells) const {
    // Built over whichever map drawer is current; a later rebuild puts a different map drawer in
    // its place.
    return vux::RefCounterPtr<AreaHitTestInfo>(new AreaHitTestInfo(*m_mapDrawer, cells));
}

vux::RefCounterPtr<AreaHitTestInfo> PlayCityDrawer::CreateMapHitTestInfo() const {
    return vux::RefCounterPtr<AreaHitTestInfo>(new AreaHitTestInfo(*m_mapDrawer));
}

} // namespace Tidewell
