// Sums, searches and sweeps over an ordered list of buildings
#include "model/buildings/BuildingList.h"

#include <atomic>

namespace CityCore {

namespace {

// A copy, so that a listener may add or remove buildings during a sweep.
template <class Action>
void ForEachSnapshot(const BuildingList::Items& items, Action action) {
    const BuildingList::Items snapshot = items;
    for (const auto& building : snapshot) action(*building);
}

template <class Value>
int SumBuilt(const BuildingList::Items& items, bool onlyWorking, Value value) {
    int sum = 0;
    for (const auto& building : items) {
        if (!building->IsFullyBuilt() || (onlyWorking && !building->IsWorking())) continue;
        sum += value(building->GetInfo()->economy);
    }
    return sum;
}

} // namespace

void BuildingList::Revise() {
    // One count for all lists, so that a list made where another was freed never repeats its revisions.
    static std::atomic<std::uint64_t> revisions{0};
    m_revision = revisions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void BuildingList::Add(const vux::RefCounterPtr<Building>& building) {
    m_items.push_back(building);
    ++m_entries[building.Get()];
    Revise();
}

void BuildingList::Remove(const Building* building) {
    const auto entry = m_entries.find(building);
    if (entry == m_entries.end()) return;
    if (--entry->second == 0) m_entries.erase(entry);
    Revise();
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->Get() == building) {
            m_items.erase(it);
            return;
        }
    }
}

void BuildingList::Clear() {
    m_items.clear();
    m_entries.clear();
    Revise();
}

bool BuildingList::Contains(const Building* building) const { return m_entries.contains(building); }

bool BuildingList::FindById(const vux::Guid& id, vux::RefCounterPtr<Building>& out) const {
    for (const auto& building : m_items) {
        if (building->GetId() == id) {
            out = building;
            return true;
        }
    }
    return false;
}

bool BuildingList::FindFirst(const BuildingPredicate& predicate, vux::RefCounterPtr<Building>& out) const {
    for (const auto& building : m_items) {
        if (predicate.Matches(*building)) {
            out = building;
            return true;
        }
    }
    return false;
}

int BuildingList::CountWorkingOfCategory(BuildingCategory category) const {
    int count = 0;
    for (const auto& building : m_items)
        if (building->GetCategory() == category && building->IsWorking()) ++count;
    return count;
}

int BuildingList::CountFullyBuilt() const {
    int count = 0;
    for (const auto& building : m_items)
        if (building->GetBuildState().BuildProgress == 1.0f) ++count;
    return count;
}

std::int64_t BuildingList::GetTotalDailyIncome() const {
    std::int64_t total = 0;
    for (const auto& building : m_items) total += building->GetDailyIncome();
    return total;
}

int BuildingList::GetTotalCapacity(bool onlyWorking) const {
    return SumBuilt(m_items, onlyWorking, [](const BuildingEconomyInfo& e) { return e.Capacity; });
}

int BuildingList::GetTotalNeedGuests(bool onlyWorking) const {
    return SumBuilt(m_items, onlyWorking, [](const BuildingEconomyInfo& e) { return e.NeedGuests; });
}

int BuildingList::GetTotalRelaxCapacity(bool onlyWorking) const {
    return SumBuilt(m_items, onlyWorking, [](const BuildingEconomyInfo& e) { return e.RelaxCapacity; });
}

void BuildingList::UpdateAging(int levelNumber) {
    ForEachSnapshot(m_items, [levelNumber](Building& building) { building.GetAgingState().Update(levelNumber); });
}

void BuildingList::AdvanceOverdue(float dt) {
    // Only a pending service grows overdue, and a few wait at a time: those
    // buildings are held, not the whole list, so that a listener may still add
    // or remove buildings during the sweep. Nothing starts waiting during it
    // (a service is requested by the character's task, not by an event).
    Items pending;
    pending.swap(m_sweep);
    for (const auto& building : m_items)
        if (building->GetClickState().IsPending()) pending.push_back(building);
    for (const auto& building : pending) building->GetClickState().AdvanceOverdue(dt);
    pending.clear();
    // A listener that swept again meanwhile left its storage here; either will do.
    if (pending.capacity() >= m_sweep.capacity()) m_sweep.swap(pending);
}

} // namespace CityCore
