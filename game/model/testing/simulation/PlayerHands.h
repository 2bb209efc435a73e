#pragma once
// CityCore::sim::PlayerHands: the orders a policy gives the running game besides building, for players that give
// them by hand through a presentation rather than straight to the model.

#include "core/RefCounter.h"
#include "model/base/EnumNames.h"

namespace CityCore {
class Building;
class DecadeBuilding;
} // namespace CityCore

namespace CityCore::sim {

// Each order is taken as given; the hands may carry it out later (a click takes frames) and must look again
// then whether it still applies.
class PlayerHands {
public:
    virtual ~PlayerHands() = default;
    virtual void Upgrade(const vux::RefCounterPtr<Building>& building) = 0;
    virtual void Paint(const vux::RefCounterPtr<Building>& building, BuildingColor color) = 0;
    virtual void Demolish(const vux::RefCounterPtr<Building>& building) = 0;
    // The next part of the decade's landmark; true when the order was taken.
    virtual bool OrderDecadePart(const vux::RefCounterPtr<DecadeBuilding>& landmark) = 0;
    // The colour of a new building that waits for one.
    virtual void ChooseColor(const vux::RefCounterPtr<Building>& building, BuildingColor color) = 0;
    // Takes (and pays for) the building's service request.
    virtual void AcceptService(const vux::RefCounterPtr<Building>& building) = 0;
};

} // namespace CityCore::sim
