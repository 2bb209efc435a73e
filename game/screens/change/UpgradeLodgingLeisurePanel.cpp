// UpgradeLodgingLeisurePanel: the income figure of the upgrade target.
#include "game/screens/change/UpgradeLodgingLeisurePanel.h"

#include <string>

#include "core/TextTable.h"
#include "model/content/BuildingInfoFactory.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

UpgradeLodgingLeisurePanel::UpgradeLodgingLeisurePanel(ChangeBuildingCache& cache, PlayCityContext& context)
    : UpgradePanel(cache, context, kPanelName),
      m_income(vux::RequireTObjectRecursive<vux::TText>(GetPanel().GetChildList(), L"UpgradeIncome")) {}

void UpgradeLodgingLeisurePanel::Fill() {
    UpgradePanel::Fill();
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    vux::RefCounterPtr<CityCore::BuildingInfo> target;
    if (!building ||
        !CityCore::BuildingInfoFactory::Instance().FindInfo(building->GetInfo()->upgrade.UpgradeWithBuilding, target)) {
        SetFigure(*m_income, std::wstring());
        return;
    }
    const std::int64_t income =
        building->GetCategory() == CityCore::CategoryLodging ? target->economy.CapacityIncome : target->economy.Rent;
    SetFigure(*m_income, vux::FormatMoney(income, false));
}

} // namespace Tidewell
