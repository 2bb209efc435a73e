#pragma once
// Tidewell::UpgradeLodgingLeisurePanel: the upgrade tab of lodgings and leisure buildings, with the target's income.

#include "game/screens/change/UpgradePanel.h"

namespace Tidewell {

class UpgradeLodgingLeisurePanel : public UpgradePanel {
public:
    static constexpr const wchar_t* kPanelName = L"UpgradeLodgingLeisure";

    UpgradeLodgingLeisurePanel(ChangeBuildingCache& cache, PlayCityContext& context);

    // "UpgradeIncome": the target's CapacityIncome for a lodging, its Rent for a leisure building. The labels
    // "CapacityLabel" and "IncomeLabel", where the layout has them, name the figures as the category's card does.
    void Fill() override;

    vux::TText& GetIncomeText() const { return *m_income; }

private:
    vux::RefCounterPtr<vux::TText> m_income;
    vux::RefCounterPtr<vux::TText> m_capacityLabel;
    vux::RefCounterPtr<vux::TText> m_incomeLabel;
};

} // namespace Tidewell
