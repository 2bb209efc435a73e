// UpgradeRecreationPanel: the daily costs of the upgrade target.
#include "game/screens/change/UpgradeRecreationPanel.h"

#include <string>

#include "core/TextTable.h"
#include "model/content/BuildingInfoFactory.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

UpgradeRecreationPanel::UpgradeRecreationPanel(ChangeBuildingCache& cache, PlayCityContext& context)
    : UpgradePanel(cache, context, kPanelName),
      m_dailyCosts(vux::RequireTObjectRecursive<vux::TText>(GetPanel().GetChildList(), L"UpgradeDailyCosts")) {}

// The base Fill comes first. The target is found again through the factory, and its Cost shows;
// the figure is blank without a building or a known target.
void UpgradeRecreationPanel::Fill() {
    UpgradePanel::Fill();
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    vux::RefCounterPtr<CityCore::BuildingInfo> target;
    if (!building ||
        !CityCore::BuildingInfoFactory::Instance().FindInfo(building->GetInfo()->upgrade.UpgradeWithBuilding, target)) {
        SetFigure(*m_dailyCosts, std::wstring());
        return;
    }
    SetFigure(*m_dailyCosts, vux::FormatMoney(target->economy.Cost, false));
}

} // namespace Tidewell
