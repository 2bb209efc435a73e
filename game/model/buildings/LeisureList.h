#pragma once
// The city's leisure buildings, and how they are opened and closed to match
// the guests.

#include "model/buildings/BuildingList.h"
#include "model/buildings/Leisure.h"

namespace CityCore {

class LeisureTypeGroups;

class LeisureList : public BuildingList {
public:
    // Closes leisures while their need exceeds the guests and opens closed
    // ones while the guests allow. `opened` (may be null) is a leisure that
    // has just opened: it is the first to close again.
    void BalanceRedundancy(int guests, bool randomMode, Leisure* opened);

    // The first closed leisure of the list.
    bool FindRedundant(vux::RefCounterPtr<Leisure>& out) const;

private:
    void Close(int guests, Leisure* opened, int need, LeisureTypeGroups& groups);
    void Open(int guests, int need, LeisureTypeGroups& groups);
};

} // namespace CityCore
