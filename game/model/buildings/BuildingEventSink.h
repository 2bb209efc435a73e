#pragma once
// What a building tells its listeners: the city model and the city view's
// drawers. Every operation does nothing unless overridden.

namespace CityCore {

class Building;

class BuildingEventSink {
public:
    // Flags of ClickStateChanged.
    static constexpr int kKindChanged = 1;
    static constexpr int kOverdueChanged = 2;

    virtual ~BuildingEventSink() = default;
    virtual void StartBuild(Building* /*building*/) {}
    virtual void BuiltUnpainted(Building* /*building*/) {}
    virtual void Built(Building* /*building*/) {}
    virtual void Painted(Building* /*building*/) {}
    virtual void WorkingChanged(Building* /*building*/) {}
    virtual void AgingStarted(Building* /*building*/) {}
    virtual void AgingChanged(Building* /*building*/) {}
    // Fired by the city view when the player clicks a pending service.
    virtual void ClickManage(Building* /*building*/) {}
    virtual void ClickManagementAccepted(Building* /*building*/) {}
    virtual void ClickStateChanged(Building* /*building*/, int /*flags*/) {}
    virtual void StartDemolishing(Building* /*building*/) {}
    virtual void FocusChanged(Building* /*building*/) {}
    virtual void FancyAnimationStarted(Building* /*building*/, float /*seconds*/) {}
};

} // namespace CityCore
