#pragma once
// An ordered list of buildings, in order of addition, with the sums and
// sweeps the city needs. The category lists are the same container with
// their own balancing steps.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Guid.h"
#include "core/RefCounter.h"
#include "model/base/EnumNames.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingPredicate.h"

namespace CityCore {

class BuildingList : public virtual vux::RefCounter {
public:
    using Items = std::vector<vux::RefCounterPtr<Building>>;

    // No duplicate check.
    void Add(const vux::RefCounterPtr<Building>& building);
    // The first entry that is the building; nothing when absent.
    void Remove(const Building* building);
    void Clear();

    const Items& GetItems() const { return m_items; }
    // Changes with every addition and removal, and is never the same for two lists: while a list and its revision
    // stay the same, so do its buildings.
    std::uint64_t GetRevision() const { return m_revision; }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool Contains(const Building* building) const;

    bool FindById(const vux::Guid& id, vux::RefCounterPtr<Building>& out) const;
    bool FindFirst(const BuildingPredicate& predicate, vux::RefCounterPtr<Building>& out) const;

    int CountWorkingOfCategory(BuildingCategory category) const;
    int CountFullyBuilt() const;
    std::int64_t GetTotalDailyIncome() const;
    // Sums of the type's values over the built buildings (working ones only
    // with the flag).
    int GetTotalCapacity(bool onlyWorking) const;
    int GetTotalNeedGuests(bool onlyWorking) const;
    int GetTotalRelaxCapacity(bool onlyWorking) const;

    void UpdateAging(int levelNumber);
    // One frame of waiting for every pending service.
    void AdvanceOverdue(float dt);

private:
    Items m_items;
    // Entries per building, so that Contains does not walk the list: the
    // running game asks it every frame.
    std::unordered_map<const Building*, int> m_entries;
    // The pending buildings of the last overdue sweep, kept for their
    // storage: the sweep runs every frame.
    Items m_sweep;
    std::uint64_t m_revision = 0;
    void Revise();
};

class RecreationList : public BuildingList {};

} // namespace CityCore
