// Opening and closing the city's leisure buildings to match the guests
#include "model/buildings/LeisureList.h"

#include "model/buildings/LeisureTypeGroups.h"

namespace CityCore {

// Walks the list in order and returns the first leisure whose redundant flag is set. When none is
// found, out is left untouched and the result is false.
bool LeisureList::FindRedundant(vux::RefCounterPtr<Leisure>& out) const {
    for (const auto& building : GetItems()) {
        auto* leisure = dynamic_cast<Leisure*>(building.Get());
        if (leisure != nullptr && leisure->IsRedundant()) {
            out = leisure;
            return true;
        }
    }
    return false;
}

void LeisureList::BalanceRedundancy(int guests, bool randomMode, Leisure* opened) {
    // The groups are built once per balance and stay live, so each SetRedundant in Close or Open
    // changes what later Select calls see.
    LeisureTypeGroups groups(*this, randomMode);
    // Fewer guests than this need closes leisures, more opens them, and an exact match changes
    // nothing.
    const int need = GetTotalNeedGuests(true);
    if (guests < need)
        Close(guests, opened, need, groups);
    else if (guests > need)
        Open(guests, need, groups);
}

void LeisureList::Close(int guests, Leisure* opened, int need, LeisureTypeGroups& groups) {
    bool closedLastOpen = false;
    bool firstPass = true;
    bool surplusLeft = true;
    while (guests < need) {
        Leisure* candidate = nullptr;
        // Only on the first pass, and only if it is still open and in this list, the leisure that
        // was just opened is the first to close.
        if (firstPass && opened != nullptr && !opened->IsRedundant() && Contains(opened)) candidate = opened;
        firstPass = false;
        // Once SurplusOpen finds nothing it is not asked again, so types with several open members
        // lose buildings before any type loses its last open one.
        if (candidate == nullptr && surplusLeft) {
            candidate = groups.Select(LeisureTypeGroups::SurplusOpen);
            surplusLeft = candidate != nullptr;
        }
        if (candidate == nullptr) {
            candidate = groups.Select(LeisureTypeGroups::LastOpen);
            if (candidate != nullptr) closedLastOpen = true;
        }
        // When no open member is left anywhere, the loop ends even though guests may still be
        // below need.
        if (candidate == nullptr) break;
        vux::RefCounterPtr<Leisure> held(candidate);
        held->SetRedundant(true);
        // For example, with 10 guests and a need of 14, closing a leisure that needs 3 leaves 11,
        // which is still above 10, so another is closed.
        need -= held->GetNeedGuests();
    }
    if (!closedLastOpen) return;
    // A type's last building went; cheaper closed ones may fit instead.
    for (;;) {
        vux::RefCounterPtr<Leisure> candidate(groups.Select(LeisureTypeGroups::ClosedToReopen));
        // Reopens the cheapest closed types while the guests still cover them. With 10 guests, a
        // need of 7 and candidates needing 2, the first reopens (9) and the next stops, since 11 >
        // 10.
        if (!candidate || guests < need + candidate->GetNeedGuests()) return;
        candidate->SetRedundant(false);
        need += candidate->GetNeedGuests();
    }
}

void LeisureList::Open(int guests, int need, LeisureTypeGroups& groups) {
    // Set once a type without an open building can be neither afforded nor made room for. From
    // then on only ClosedToReopen is tried.
    bool everyTypeTried = false;
    for (;;) {
        vux::RefCounterPtr<Leisure> candidate;
        if (!everyTypeTried) {
            // First every type without an open building.
            vux::RefCounterPtr<Leisure> found(groups.Select(LeisureTypeGroups::TypeWithoutOpen));
            if (found && guests >= need + found->GetNeedGuests()) {
                candidate = found;
            } else if (found && groups.GetSurplusNeed() >= found->GetNeedGuests() + need - guests) {
                const int wanted = found->GetNeedGuests() + need - guests;
                int freed = 0;
                // freed may overshoot wanted, since each close frees a whole building's need. It
                // falls short only if SurplusOpen runs dry, and then the check below ends Open.
                while (freed < wanted) {
                    vux::RefCounterPtr<Leisure> surplus(groups.Select(LeisureTypeGroups::SurplusOpen));
                    if (!surplus) break;
                    surplus->SetRedundant(true);
                    freed += surplus->GetNeedGuests();
                }
                need -= freed;
                candidate = found;
            } else {
                everyTypeTried = true;
            }
        }
        if (!candidate) {
            candidate = groups.Select(LeisureTypeGroups::ClosedToReopen);
            if (!candidate) return;
        }
        // Every candidate, including one reached by freeing surplus, must fit. The first that does
        // not fit ends the opening.
        if (guests < need + candidate->GetNeedGuests()) return;
        candidate->SetRedundant(false);
        need += candidate->GetNeedGuests();
    }
}

} // namespace CityCore
