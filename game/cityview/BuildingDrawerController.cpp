// Creating and removing the building drawers and overlays as the city model and the task queue change.
#include "game/cityview/BuildingDrawerController.h"

#include "game/cityview/BuildingAgingDrawer.h"
#include "game/cityview/BuildingClickStateDrawer.h"
#include "game/cityview/BuildingCompleteDrawer.h"
#include "game/cityview/buildings/BuildingTaskOverlays.h"
#include "game/cityview/landmarks/DemolishBangDrawer.h"
#include "model/work/ClickManagementTask.h"
#include "model/work/PlayTask.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TTavoSoundList.h"

namespace Tidewell {

// Order matters here. The drawers are added first, then TasksReloaded finds them for the task
// overlays, and only after that does the controller subscribe.
BuildingDrawerController::BuildingDrawerController(PlayCityContext* context, CityCore::MapDrawer* mapDrawer,
                                                   vux::LoadProgress progress)
    : m_mapDrawer(mapDrawer),
      m_cityContext(context),
      m_model(context->GetPlayCity().GetCityModel()),
      m_actor(context->GetPlayCity().GetActor()) {
    // A copy: nothing may change the list while the drawers are made, but the walk must not depend on it.
    const CityCore::BuildingList::Items buildings = m_model->GetBuildings()->GetItems();
    const std::size_t count = buildings.size();
    for (std::size_t index = 0; index < count; ++index) {
        AddBuildingDrawers(*buildings[index]);
        progress.SetProgress(static_cast<float>(index + 1) / static_cast<float>(count));
    }
    progress.SetProgress(1.0f);
    // The city may have no actor. In that case no task overlays are made and no actor events are
    // followed.
    if (m_actor) TasksReloaded(m_actor.Get());
    m_model->AddEventSink(this);
    if (m_actor) m_actor->AddEventSink(this);
}

BuildingDrawerController::~BuildingDrawerController() {
    if (m_actor) m_actor->RemoveEventSink(this);
    m_model->RemoveEventSink(this);
}

namespace {

// This suits overlays whose constructor takes only the building drawer.
template <class T>
vux::RefCounterPtr<BuildingExtraDrawer> MakeOverlay(BuildingDrawer* buildingDrawer) {
    return vux::RefCounterPtr<BuildingExtraDrawer>(new T(buildingDrawer));
}

} // namespace

// The overlays' required templates (the five colour buttons, "PlannedCheckMark", the "Demolish" emitter) are looked
// up by the overlays themselves: a missing one raises the not-found error.
vux::RefCounterPtr<BuildingExtraDrawer> BuildingDrawerController::CreateSelectColorDrawer(
    BuildingDrawer& buildingDrawer) {
    return vux::RefCounterPtr<BuildingExtraDrawer>(new BuildingSelectColorDrawer(&buildingDrawer));
}

vux::RefCounterPtr<BuildingExtraDrawer> BuildingDrawerController::CreatePlannedTaskDrawer(
    BuildingDrawer& buildingDrawer, CityCore::PlayTask& task) {
    return vux::RefCounterPtr<BuildingExtraDrawer>(new BuildingPlannedTaskDrawer(&buildingDrawer, &task));
}

vux::RefCounterPtr<BuildingExtraDrawer> BuildingDrawerController::CreateDemolishBangDrawer(
    BuildingDrawer& buildingDrawer) {
    return vux::RefCounterPtr<BuildingExtraDrawer>(new DemolishBangDrawer(&buildingDrawer));
}

void BuildingDrawerController::AddOverlay(const vux::RefCounterPtr<BuildingExtraDrawer>& overlay) {
    // The overlay sorts with its building drawer's bounds, so that drawer must already be in the
    // map drawer.
    if (overlay) m_mapDrawer->AddItemDrawer(overlay.Get());
}

BuildingDrawer* BuildingDrawerController::FindBuildingDrawer(CityCore::Building& building) const {
    vux::RefCounterPtr<CityCore::MapItemDrawer> found;
    // A fresh pointer is used for each search. When nothing matches, the cast gives null.
    m_mapDrawer->FindItemDrawer(BuildingDrawerPredicate(&building.GetWorkSite()), found);
    return dynamic_cast<BuildingDrawer*>(found.Get());
}

bool BuildingDrawerController::HasOverlay(BuildingExtraKind kind, CityCore::Building& building) const {
    vux::RefCounterPtr<CityCore::MapItemDrawer> found;
    m_mapDrawer->FindItemDrawer(BuildingExtraDrawerPredicate(kind, &building), found);
    return static_cast<bool>(found);
}

void BuildingDrawerController::RemoveAllMatching(const CityCore::MapItemDrawerPredicate& predicate) {
    // Each pass removes the first match and searches again. The loop ends once the predicate
    // matches nothing.
    for (;;) {
        vux::RefCounterPtr<CityCore::MapItemDrawer> found;
        m_mapDrawer->FindItemDrawer(predicate, found);
        if (!found) return;
        m_mapDrawer->RemoveItemDrawer(found.Get());
    }
}

void BuildingDrawerController::AddBuildingDrawers(CityCore::Building& building) {
    const vux::RefCounterPtr<BuildingDrawer> drawer(
        new BuildingDrawer(m_mapDrawer->GetContext(), m_cityContext.Get(), &building));
    // The drawer joins the map before its overlays, which take their context and bounds from it. A
    // new drawer has no overlays yet, so none is checked for.
    m_mapDrawer->AddItemDrawer(drawer.Get());
    if (building.GetPaintState().IsWaitingForColor()) AddOverlay(CreateSelectColorDrawer(*drawer));
    if (building.GetAgingState().Started) AddOverlay(MakeOverlay<BuildingAgingDrawer>(drawer.Get()));
}

void BuildingDrawerController::AddPlannedTaskOverlay(CityCore::PlayTask& task) {
    const CityCore::WorkSite* site = task.GetWorkSite();
    // A task without a work site, or one whose building has no drawer, gets no overlay.
    if (site == nullptr) return;
    vux::RefCounterPtr<CityCore::MapItemDrawer> found;
    m_mapDrawer->FindItemDrawer(BuildingDrawerPredicate(site), found);
    auto* drawer = dynamic_cast<BuildingDrawer*>(found.Get());
    if (drawer == nullptr) return;
    // Each task gets its own planned-task overlay. The click-state overlay, by contrast, is added
    // at most once per building, however many tasks name it.
    AddOverlay(CreatePlannedTaskDrawer(*drawer, task));
    CityCore::Building& building = *drawer->GetBuilding();
    if (building.GetClickState().IsPending() && !HasOverlay(BuildingExtraKind::ClickState, building))
        AddOverlay(MakeOverlay<BuildingClickStateDrawer>(drawer));
}

void BuildingDrawerController::BuildingAdded(CityCore::CityModel* /*model*/, CityCore::Building* building) {
    AddBuildingDrawers(*building);
}

void BuildingDrawerController::BuildingRemoved(CityCore::CityModel* /*model*/, CityCore::Building* building) {
    // Holds the building while the drawers that refer to it are removed, since they may be the
    // last other holders.
    const vux::RefCounterPtr<CityCore::Building> keep(building);
    RemoveAllMatching(BuildingDrawerPredicate(&building->GetWorkSite()));
    // Several queued tasks give a building several planned-task overlays: none may outlive it.
    for (const BuildingExtraKind kind : kBuildingExtraKinds)
        RemoveAllMatching(BuildingExtraDrawerPredicate(kind, building));
}

void BuildingDrawerController::BuildingUpgraded(CityCore::CityModel* model, const CityCore::BuildingUpgrade& upgrade) {
    // The copy keeps both buildings held through the removal and the adding. The old building's
    // drawers go before the new one's are made.
    const CityCore::BuildingUpgrade held = upgrade;
    if (held.oldBuilding) BuildingRemoved(model, held.oldBuilding.Get());
    if (held.newBuilding) BuildingAdded(model, held.newBuilding.Get());
}

void BuildingDrawerController::Built(CityCore::CityModel* /*model*/, CityCore::Building* building) {
    // A building without a drawer gets no completion effect.
    if (BuildingDrawer* drawer = FindBuildingDrawer(*building)) AddOverlay(MakeOverlay<BuildingCompleteDrawer>(drawer));
}

void BuildingDrawerController::AgingStarted(CityCore::CityModel* /*model*/, CityCore::Building* building) {
    BuildingDrawer* drawer = FindBuildingDrawer(*building);
    // The aging state is checked again here, so an event for a building whose aging is not started
    // adds nothing.
    if (drawer == nullptr || !building->GetAgingState().Started) return;
    // An overlay still held from an earlier start follows the aging again: a second one would draw on top of it.
    if (HasOverlay(BuildingExtraKind::Aging, *building)) return;
    AddOverlay(MakeOverlay<BuildingAgingDrawer>(drawer));
}

void BuildingDrawerController::StartDemolishing(CityCore::CityModel* /*model*/,
                                                vux::RefCounterPtr<CityCore::Building> building) {
    if (BuildingDrawer* drawer = FindBuildingDrawer(*building)) AddOverlay(CreateDemolishBangDrawer(*drawer));
}

void BuildingDrawerController::TasksReloaded(CityCore::PlayActor* actor) {
    // Only planned-task overlays are cleared, for every building of the model. The copied queue
    // then adds one overlay per non-null task.
    for (const vux::RefCounterPtr<CityCore::Building>& building : Model().GetBuildings()->GetItems())
        RemoveAllMatching(BuildingExtraDrawerPredicate(BuildingExtraKind::PlannedTask, building.Get()));
    const CityCore::PlayActor::Queue queue = actor->GetQueue();
    for (const CityCore::PlayActor::TaskPtr& task : queue)
        if (task) AddPlannedTaskOverlay(*task);
}

void BuildingDrawerController::TaskAdded(CityCore::PlayActor* actor, int index) {
    const CityCore::PlayActor::Queue& queue = actor->GetQueue();
    // An index outside the queue, or a null task, is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= queue.size() || !queue[static_cast<std::size_t>(index)]) return;
    const CityCore::PlayActor::TaskPtr task = queue[static_cast<std::size_t>(index)];
    AddPlannedTaskOverlay(*task);
    // The sound plays only for a task added now; a reload adds the overlays silently.
    if (task->GetTypeName() == CityCore::ClickManagementTask::kTypeName)
        m_cityContext->GetCityObjects().GetSoundObjects().GetSoundList().Play(L"ClickManagement");
}

} // namespace Tidewell
