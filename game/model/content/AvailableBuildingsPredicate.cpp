// Which building types the build menu offers for a category in a year
#include "model/content/AvailableBuildingsPredicate.h"

namespace CityCore {

bool AvailableBuildingsPredicate::Matches(const BuildingInfo& info) const {
    if (info.BuildingCategory != m_category) return false;
    BuildingInfoFactory& factory = BuildingInfoFactory::Instance();
    if (info.upgrade.UpgradePossible) {
        vux::RefCounterPtr<BuildingInfo> target;
        if (factory.FindInfo(info.upgrade.UpgradeWithBuilding, target) && target->AvailableDecade <= m_year)
            return false;
    }
    if (info.AvailableDecade > m_year) {
        for (const vux::RefCounterPtr<BuildingInfo>& other : factory.GetAll())
            if (other->upgrade.UpgradeWithBuilding == info.InternalName) return false;
    }
    return true;
}

} // namespace CityCore
