// Sums, searches and sweeps over an ordered list of buildings
#include "model/buildings/BuildingList.h"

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

void BuildingList::Remove(const Building* building) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->Get() == building) {
            m_items.erase(it);
            return;
        }
    }
}

bool BuildingList::Contains(const Building* building) const {
    for (const auto& item : m_items)
        if (item.Get() == building) return true;
    return false;
}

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
    ForEachSnapshot(m_items, [dt](Building& building) { building.GetClickState().AdvanceOverdue(dt); });
}

} // namespace CityCore
