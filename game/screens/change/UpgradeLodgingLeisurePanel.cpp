// UpgradeLodgingLeisurePanel: the income figure of the upgrade target, and the labels of the category's figures.
#include "game/screens/change/UpgradeLodgingLeisurePanel.h"

#include <string>

#include "core/TextTable.h"
#include "model/content/BuildingInfoFactory.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

// "UpgradeIncome" must exist. The two labels are looked up optionally and remain null when absent,
// which is why Fill tests them.
UpgradeLodgingLeisurePanel::UpgradeLodgingLeisurePanel(ChangeBuildingCache& cache, PlayCityContext& context)
    : UpgradePanel(cache, context, kPanelName),
      m_income(vux::RequireTObjectRecursive<vux::TText>(GetPanel().GetChildList(), L"UpgradeIncome")) {
    vux::FindTObjectRecursive(GetPanel().GetChildList(), L"CapacityLabel", m_capacityLabel);
    vux::FindTObjectRecursive(GetPanel().GetChildList(), L"IncomeLabel", m_incomeLabel);
}

// The base Fill runs first, setting target, capacity, cost, picture and button. Without a
// building, leisure is false, so the labels fall back to the lodging names.
void UpgradeLodgingLeisurePanel::Fill() {
    UpgradePanel::Fill();
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    // One tab serves both categories: its figures keep the names the building's own card gives them.
    const bool leisure = building && building->GetCategory() == CityCore::CategoryLeisure;
    if (m_capacityLabel)
        SetFigure(*m_capacityLabel, vux::GetProjectText(leisure ? L"Popups/ChangeBuilding/NeedGuestsLabel"
                                                                : L"Popups/ChangeBuilding/CapacityLabel"));
    if (m_incomeLabel)
        SetFigure(*m_incomeLabel, vux::GetProjectText(leisure ? L"Popups/ChangeBuilding/RentLabel"
                                                              : L"Popups/ChangeBuilding/IncomeLabel"));
    // The target is looked up again through the factory by UpgradeWithBuilding. It is independent
    // of the base's m_target, so the two can differ if the data disagree.
    vux::RefCounterPtr<CityCore::BuildingInfo> target;
    if (!building ||
        !CityCore::BuildingInfoFactory::Instance().FindInfo(building->GetInfo()->upgrade.UpgradeWithBuilding, target)) {
        SetFigure(*m_income, std::wstring());
        return;
    }
    // Only a lodging takes CapacityIncome; every other category, leisure included, takes Rent.
    const std::int64_t income =
        building->GetCategory() == CityCore::CategoryLodging ? target->economy.CapacityIncome : target->economy.Rent;
    SetFigure(*m_income, vux::FormatMoney(income, false));
}

} // namespace Tidewell
