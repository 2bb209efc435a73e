#pragma once
// The city's lodgings, and how the guests are spread over them.

#include "model/buildings/BuildingList.h"
#include "model/buildings/Lodging.h"

namespace CityCore {

class LodgingList : public BuildingList {
public:
    // Hands the guests out one at a time, best-paying lodgings first, each up
    // to ceil(Capacity x occupancy / 100). Stops after a full round without
    // a taker, so limits that fall short of the guests cannot loop for ever.
    void DistributeGuests(int guests, float occupancy);
};

} // namespace CityCore
