#pragma once
// The building types the build menu offers for a category in a year: not
// superseded by an available upgrade, and a future type only when nothing
// upgrades into it.

#include "model/base/EnumNames.h"
#include "model/content/BuildingInfoFactory.h"

namespace CityCore {

class AvailableBuildingsPredicate : public BuildingInfoPredicate {
public:
    AvailableBuildingsPredicate(BuildingCategory category, int currentYear)
        : m_category(category), m_year(currentYear) {}
    bool Matches(const BuildingInfo& info) const override;

private:
    BuildingCategory m_category;
    int m_year;
};

} // namespace CityCore
