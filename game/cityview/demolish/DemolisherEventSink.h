#pragma once
// Tidewell::DemolisherEventSink: what the demolish mode's game logic announces to its screens.

#include "core/RefCounter.h"

namespace CityCore {
class Building;
} // namespace CityCore

namespace Tidewell {

class Demolisher;

class DemolisherEventSink {
public:
    virtual ~DemolisherEventSink() = default;

    // The city has no building left; the run is over.
    virtual void OnAllDemolished(Demolisher* demolisher) { (void)demolisher; }
    // The player asked to leave the mode.
    virtual void OnQuitRequested(Demolisher* demolisher) { (void)demolisher; }
    // Fired at every update of a running demolisher and when a run begins.
    virtual void OnProgressChanged(Demolisher* demolisher) { (void)demolisher; }
    // A demolition is about to make its first step.
    virtual void OnDemolitionStarted(Demolisher* demolisher, const vux::RefCounterPtr<CityCore::Building>& building) {
        (void)demolisher;
        (void)building;
    }
    // A building has been demolished and removed from the city.
    virtual void OnBuildingDemolished(Demolisher* demolisher, const vux::RefCounterPtr<CityCore::Building>& building) {
        (void)demolisher;
        (void)building;
    }
};

} // namespace Tidewell
