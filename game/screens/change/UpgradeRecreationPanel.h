#pragma once
// Tidewell::UpgradeRecreationPanel: the upgrade tab of recreation buildings, with the target's daily costs.

#include "game/screens/change/UpgradePanel.h"

namespace Tidewell {

class UpgradeRecreationPanel : public UpgradePanel {
public:
    static constexpr const wchar_t* kPanelName = L"UpgradeRecreation";

    UpgradeRecreationPanel(ChangeBuildingCache& cache, PlayCityContext& context);

    // "UpgradeDailyCosts": the target's Cost.
    void Fill() override;

    vux::TText& GetDailyCostsText() const { return *m_dailyCosts; }

private:
    vux::RefCounterPtr<vux::TText> m_dailyCosts;
};

} // namespace Tidewell
