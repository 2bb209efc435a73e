#pragma once
// Tidewell::BuildingDrawerController: keeps the building drawers and their overlays in step with the city model and
// the player character's task queue.

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "game/cityview/BuildingDrawer.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/PlayCityContext.h"
#include "model/city/CityModel.h"
#include "model/city/CityModelEventSink.h"
#include "model/work/PlayActor.h"

namespace Tidewell {

class BuildingDrawerController : public virtual vux::RefCounter,
                                 public CityCore::CityModelEventSink,
                                 public CityCore::PlayActorEventSink {
public:
    // Adds the drawers of every building of the city and the overlays of the queued tasks, then follows the changes.
    BuildingDrawerController(PlayCityContext* context, CityCore::MapDrawer* mapDrawer, vux::LoadProgress progress);
    // The drawers stay with the map drawer.
    ~BuildingDrawerController() override;
    BuildingDrawerController(const BuildingDrawerController&) = delete;
    BuildingDrawerController& operator=(const BuildingDrawerController&) = delete;

    void BuildingAdded(CityCore::CityModel* model, CityCore::Building* building) override;
    // The building's drawer and every overlay of it.
    void BuildingRemoved(CityCore::CityModel* model, CityCore::Building* building) override;
    void BuildingUpgraded(CityCore::CityModel* model, const CityCore::BuildingUpgrade& upgrade) override;
    void Built(CityCore::CityModel* model, CityCore::Building* building) override;
    void AgingStarted(CityCore::CityModel* model, CityCore::Building* building) override;
    void StartDemolishing(CityCore::CityModel* model, vux::RefCounterPtr<CityCore::Building> building) override;

    // The planned-task overlays anew for the whole queue.
    void TasksReloaded(CityCore::PlayActor* actor) override;
    void TaskAdded(CityCore::PlayActor* actor, int index) override;

    // The building's drawer in the map drawer, or null.
    BuildingDrawer* FindBuildingDrawer(CityCore::Building& building) const;
    // Whether the map drawer holds an overlay of that kind for the building.
    bool HasOverlay(BuildingExtraKind kind, CityCore::Building& building) const;

private:
    void AddBuildingDrawers(CityCore::Building& building);
    void AddPlannedTaskOverlay(CityCore::PlayTask& task);
    // Nothing for a null overlay.
    void AddOverlay(const vux::RefCounterPtr<BuildingExtraDrawer>& overlay);
    // Every drawer the predicate matches, in every layer.
    void RemoveAllMatching(const CityCore::MapItemDrawerPredicate& predicate);
    CityCore::CityModel& Model() const { return *m_model; }

    // The colour choice, the planned-task marks and the demolition bang; none when the data lacks their templates
    // (the callers skip a null overlay).
    vux::RefCounterPtr<BuildingExtraDrawer> CreateSelectColorDrawer(BuildingDrawer& buildingDrawer);
    vux::RefCounterPtr<BuildingExtraDrawer> CreatePlannedTaskDrawer(BuildingDrawer& buildingDrawer,
                                                                    CityCore::PlayTask& task);
    vux::RefCounterPtr<BuildingExtraDrawer> CreateDemolishBangDrawer(BuildingDrawer& buildingDrawer);

    vux::RefCounterPtr<CityCore::MapDrawer> m_mapDrawer;
    vux::RefCounterPtr<PlayCityContext> m_cityContext;
    // The sinks were added to these two; the same ones are left at the end.
    vux::RefCounterPtr<CityCore::CityModel> m_model;
    vux::RefCounterPtr<CityCore::PlayActor> m_actor;
};

} // namespace Tidewell
