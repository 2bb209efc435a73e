#pragma once
// The working set of the leisure balancing: one group per building type,
// holding the leisures of that type that work or were closed for lack of
// guests. Counts are live: closing a member changes its group at once.

#include <vector>

#include "core/RefCounter.h"
#include "model/buildings/Leisure.h"

namespace CityCore {

class BuildingList;

class LeisureTypeGroups {
public:
    // The four ways to pick a group and a member of it.
    enum SelectionId { SurplusOpen = 0, LastOpen = 1, ClosedToReopen = 2, TypeWithoutOpen = 3 };

    struct Group {
        const BuildingInfo* type = nullptr;
        std::vector<vux::RefCounterPtr<Leisure>> members;

        int GetNeed() const { return type->economy.NeedGuests; }
        int CountOpen() const;
        int CountClosed() const;
    };

    LeisureTypeGroups(const BuildingList& leisures, bool randomMode);

    // The chosen member, or null when no group passes the selection's filter.
    Leisure* Select(SelectionId selection) const;
    // Over groups with more than one open member: (open - 1) x need.
    int GetSurplusNeed() const;

    const std::vector<Group>& GetGroups() const { return m_groups; }

private:
    bool Better(SelectionId selection, const Group& candidate, const Group& best) const;
    Leisure* PickMember(SelectionId selection, const Group& group) const;

    std::vector<Group> m_groups;
    bool m_randomMode;
};

} // namespace CityCore
