#pragma once
// Tidewell::BuildMarker: the building being placed, following the mouse cell by cell, with where it may stand and
// which to-dos it touches; its event sink and the tutorial's placement rule.

#include <vector>

#include "core/EventSource.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/window/MouseInputEventSink.h"
#include "game/cityview/BuildMarkerDrawer.h"
#include "game/cityview/PlayCityContext.h"
#include "game/cityview/PlayCityDrawer.h"
#include "model/content/BuildingInfo.h"
#include "model/level/Level.h"
#include "model/map/MapGrid.h"

namespace Tidewell {

class BuildMarker;

class BuildMarkerEventSink {
public:
    virtual ~BuildMarkerEventSink() = default;
    // The completed to-dos the placement at the marker's place would break; empty when none.
    virtual void AffectedTasksChanged(BuildMarker* marker, const CityCore::Level::TaskList& tasks) {
        (void)marker;
        (void)tasks;
    }
};

// The tutorial's hook into placement; every operation has a harmless default.
class BuildMarkerAdditionalChecker {
public:
    virtual ~BuildMarkerAdditionalChecker() = default;
    // The marker's current NEARBY and FARAWAY buildings, every frame.
    virtual void ConditionBuildingsChanged(const CityCore::Level::BuildingRefs& nearby,
                                           const CityCore::Level::BuildingRefs& faraway) {
        (void)nearby;
        (void)faraway;
    }
    // Whether the type may stand with its top-left at the cell; false blocks the whole footprint.
    virtual bool IsPlacementAllowed(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) {
        (void)type;
        (void)cell;
        return true;
    }
    // An accepted placement has become a build task.
    virtual void BuildingPlaced(const CityCore::BuildingInfo& type, const CityCore::CellPos& cell) {
        (void)type;
        (void)cell;
    }
};

class BuildMarker : public virtual vux::RefCounter,
                    public vux::EventSourceT<BuildMarkerEventSink>,
                    public vux::MouseInputEventSink {
public:
    using TaskList = CityCore::Level::TaskList;
    using BuildingRefs = CityCore::Level::BuildingRefs;

    // `todoTasks`: the visible to-dos the type would serve; their NEARBY ring is shown when there are any. Claims
    // the city screen's mouse from here on.
    BuildMarker(PlayCityContext* context, PlayCityDrawer* cityDrawer, const CityCore::BuildingInfo& type,
                const TaskList& todoTasks);
    ~BuildMarker() override;
    BuildMarker(const BuildMarker&) = delete;
    BuildMarker& operator=(const BuildMarker&) = delete;

    // Centres the footprint on the cell under the mouse.
    void Update();
    // Puts the footprint's top-left at the cell; the condition lists are those of the place it leaves, so they
    // follow the marker one frame late.
    void MoveTo(const CityCore::CellPos& cell);
    // Nothing blocked and the checker, if any, agrees.
    bool CanPlace() const;

    // Not held: the city screen keeps it alive as long as the marker.
    void SetAdditionalChecker(BuildMarkerAdditionalChecker* checker) { m_additionalChecker = checker; }
    BuildMarkerAdditionalChecker* GetAdditionalChecker() const { return m_additionalChecker; }

    // While a marker exists, every point of the city screen is the marker's.
    void MouseOverQuery(vux::MouseInput& input, vux::MouseOverInfo& info) override;

    BuildMarkerDrawer& GetDrawer() const { return *m_drawer; }
    const CityCore::BuildingInfo& GetBuildingInfo() const { return *m_buildingInfo; }
    const CityCore::CellPos& GetCell() const { return m_drawer->GetCell(); }
    const TaskList& GetTodoTasks() const { return m_todoTasks; }
    const TaskList& GetAffectedTasks() const { return m_affectedTasks; }

    // The cell the character builds from when the footprint's top-left is `cell`.
    CityCore::CellPos GetWorkSiteCell(const CityCore::CellPos& cell) const;

private:
    void UpdateFreeCells();
    void SetAllCellsFree(bool free);

    vux::RefCounterPtr<PlayCityContext> m_context;
    vux::RefCounterPtr<PlayCityDrawer> m_cityDrawer;
    vux::RefCounterPtr<const CityCore::BuildingInfo> m_buildingInfo;
    BuildMarkerAdditionalChecker* m_additionalChecker = nullptr;
    TaskList m_todoTasks;
    TaskList m_affectedTasks;
    vux::RefCounterPtr<BuildMarkerDrawer> m_drawer;
    int m_width = 1;
    int m_height = 1;
};

} // namespace Tidewell
