#pragma once
// Tidewell::UpgradeLodgingLeisurePanel: the upgrade tab of lodgings and leisure buildings, with the target's income.

#include "game/screens/change/UpgradePanel.h"

namespace Tidewell {

class UpgradeLodgingLeisurePanel : public UpgradePanel {
public:
    static constexpr const wchar_t* kPanelName = L"UpgradeLodgingLeisure";

    UpgradeLodgingLeisurePanel(ChangeBuildingCache& cache, PlayCityContext& context);

    // "UpgradeIncome": the target's CapacityIncome for a lodging, its Rent for a leisure building.
    void Fill() override;

    vux::TText& GetIncomeText() const { return *m_income; }

private:
    vux::RefCounterPtr<vux::TText> m_income;
};

} // namespace Tidewell
