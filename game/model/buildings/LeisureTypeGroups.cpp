// Grouping leisures by type and choosing which to open or close by the balancing rules
#include "model/buildings/LeisureTypeGroups.h"

#include "core/Random.h"
#include "model/buildings/BuildingList.h"

namespace CityCore {

namespace {

// Each filter reads a group's live count of open (not redundant) members.
enum class GroupFilter { MoreThanOneOpen, ExactlyOneOpen, AnyClosed, NoOpen };
enum class Preference { LargerNeed, SmallerNeed };
enum class MemberPick { LastOpen, FirstClosed, FirstClosedAlways };

// Each rule tells Select which groups qualify and which need wins, and tells PickMember which
// member to take. The table rows must stay in SelectionId order.
struct SelectionRule {
    GroupFilter filter;
    Preference preference;
    MemberPick pick;
};

// Indexed by LeisureTypeGroups::SelectionId.
constexpr SelectionRule kSelections[] = {
    {GroupFilter::MoreThanOneOpen, Preference::LargerNeed, MemberPick::LastOpen},
    {GroupFilter::ExactlyOneOpen, Preference::LargerNeed, MemberPick::LastOpen},
    {GroupFilter::AnyClosed, Preference::SmallerNeed, MemberPick::FirstClosed},
    {GroupFilter::NoOpen, Preference::SmallerNeed, MemberPick::FirstClosedAlways},
};

bool Passes(GroupFilter filter, const LeisureTypeGroups::Group& group) {
    switch (filter) {
    case GroupFilter::MoreThanOneOpen:
        return group.CountOpen() > 1;
    case GroupFilter::ExactlyOneOpen:
        return group.CountOpen() == 1;
    case GroupFilter::AnyClosed:
        return group.CountClosed() > 0;
    case GroupFilter::NoOpen:
        return group.CountOpen() == 0;
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace

int LeisureTypeGroups::Group::CountOpen() const {
    int count = 0;
    for (const auto& member : members)
        if (!member->IsRedundant()) ++count;
    return count;
}

// Closed means redundant: the member count minus the open count.
int LeisureTypeGroups::Group::CountClosed() const { return static_cast<int>(members.size()) - CountOpen(); }

LeisureTypeGroups::LeisureTypeGroups(const BuildingList& leisures, bool randomMode) : m_randomMode(randomMode) {
    for (const auto& building : leisures.GetItems()) {
        auto* leisure = dynamic_cast<Leisure*>(building.Get());
        // Unfinished, demolished, aged out or overdue leisures take no part.
        if (leisure == nullptr || !(leisure->IsWorking() || leisure->IsRedundant())) continue;
        const BuildingInfo* type = leisure->GetInfo().Get();
        Group* group = nullptr;
        // By type id, so that a reread description still joins its group.
        for (auto& existing : m_groups)
            if (existing.type->InternalName == type->InternalName) group = &existing;
        if (group == nullptr) {
            // Groups appear in the order their first member is met. The pointer taken after
            // push_back is used only within this iteration, so reallocation does not matter.
            m_groups.push_back(Group{type, {}});
            group = &m_groups.back();
        }
        // Members keep list order, which PickMember's first and last choices rely on.
        group->members.emplace_back(leisure);
    }
}

bool LeisureTypeGroups::Better(SelectionId selection, const Group& candidate, const Group& best) const {
    // The comparison is strict. Equal needs are better in neither direction, which Select treats
    // as a tie.
    return kSelections[selection].preference == Preference::LargerNeed ? candidate.GetNeed() > best.GetNeed()
                                                                       : candidate.GetNeed() < best.GetNeed();
}

Leisure* LeisureTypeGroups::Select(SelectionId selection) const {
    const SelectionRule& rule = kSelections[selection];
    const Group* best = nullptr;
    for (const Group& group : m_groups) {
        if (!Passes(rule.filter, group)) continue;
        if (best == nullptr || Better(selection, group, *best)) {
            best = &group;
        } else if (!Better(selection, *best, group) && m_randomMode && vux::Rand() % 2 == 0) {
            best = &group;
        }
    }
    // Every filter guarantees the chosen group holds a member of the kind the pick wants. Groups
    // are never empty, so NoOpen means all members are closed, and a passing group always yields a
    // member.
    return best ? PickMember(selection, *best) : nullptr;
}

Leisure* LeisureTypeGroups::PickMember(SelectionId selection, const Group& group) const {
    const MemberPick pick = kSelections[selection].pick;
    std::vector<Leisure*> candidates;
    // Without random mode, this yields the last open member in list order.
    if (pick == MemberPick::LastOpen) {
        // Collected from the last member to the first.
        for (auto it = group.members.rbegin(); it != group.members.rend(); ++it)
            if (!(*it)->IsRedundant()) candidates.push_back(it->Get());
    } else {
        for (const auto& member : group.members)
            if (member->IsRedundant()) candidates.push_back(member.Get());
    }
    if (candidates.empty()) return nullptr;
    if (m_randomMode && pick != MemberPick::FirstClosedAlways)
        return candidates[static_cast<std::size_t>(vux::Rand()) % candidates.size()];
    return candidates.front();
}

int LeisureTypeGroups::GetSurplusNeed() const {
    int surplus = 0;
    for (const Group& group : m_groups) {
        const int open = group.CountOpen();
        // For example, a type with need 4 and 3 open members adds 8: all but one of them could
        // close without leaving the type unopened.
        if (open > 1) surplus += (open - 1) * group.GetNeed();
    }
    return surplus;
}

} // namespace CityCore
