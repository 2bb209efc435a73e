#pragma once
// Conditions over buildings on the map, for list searches.

#include <string>

#include "model/buildings/Building.h"

namespace CityCore {

class BuildingPredicate {
public:
    virtual ~BuildingPredicate() = default;
    virtual bool Matches(const Building& building) const = 0;
};

class BuildingTypePredicate : public BuildingPredicate {
public:
    explicit BuildingTypePredicate(std::wstring internalName) : m_name(std::move(internalName)) {}
    bool Matches(const Building& building) const override { return building.GetTypeId() == m_name; }

private:
    std::wstring m_name;
};

// Buildings with a service waiting for the player; with overdueOnly, only
// those already overdue.
class BuildingClickManagmentPredicate : public BuildingPredicate {
public:
    explicit BuildingClickManagmentPredicate(bool overdueOnly) : m_overdueOnly(overdueOnly) {}
    bool Matches(const Building& building) const override {
        const BuildingClickState& click = building.GetClickState();
        return click.IsPending() && (!m_overdueOnly || click.IsOverdue());
    }

private:
    bool m_overdueOnly;
};

} // namespace CityCore
