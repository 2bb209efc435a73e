#pragma once
// What the city model tells its listeners: buildings added, removed and
// upgraded, every building event relayed, the totals and the focus.

#include "core/RefCounter.h"

namespace CityCore {

class Building;
class CityInfo;
class CityModel;

struct BuildingUpgrade {
    vux::RefCounterPtr<Building> oldBuilding;
    vux::RefCounterPtr<Building> newBuilding;
};

class CityModelEventSink {
public:
    virtual ~CityModelEventSink() = default;
    virtual void BuildingAdded(CityModel* /*model*/, Building* /*building*/) {}
    virtual void BuildingRemoved(CityModel* /*model*/, Building* /*building*/) {}
    virtual void BuildingUpgraded(CityModel* /*model*/, const BuildingUpgrade& /*upgrade*/) {}
    virtual void StartBuild(CityModel* /*model*/, Building* /*building*/) {}
    virtual void BuiltUnpainted(CityModel* /*model*/, Building* /*building*/) {}
    virtual void Built(CityModel* /*model*/, Building* /*building*/) {}
    virtual void Painted(CityModel* /*model*/, Building* /*building*/) {}
    virtual void WorkingChanged(CityModel* /*model*/, Building* /*building*/) {}
    virtual void AgingStarted(CityModel* /*model*/, Building* /*building*/) {}
    virtual void AgingChanged(CityModel* /*model*/, Building* /*building*/) {}
    virtual void ClickManage(CityModel* /*model*/, Building* /*building*/) {}
    virtual void ClickManagementAccepted(CityModel* /*model*/, Building* /*building*/) {}
    virtual void ClickStateChanged(CityModel* /*model*/, Building* /*building*/, int /*flags*/) {}
    // A sink may remove the building: the model holds it while firing.
    virtual void StartDemolishing(CityModel* /*model*/, vux::RefCounterPtr<Building> /*building*/) {}
    virtual void TotalsChanged(CityModel* /*model*/, const CityInfo& /*previous*/) {}
    virtual void ModelLoaded(CityModel* /*model*/) {}
    // The building that held the focus before, or null.
    virtual void FocusMoved(CityModel* /*model*/, vux::RefCounterPtr<Building> /*previous*/) {}
};

} // namespace CityCore
