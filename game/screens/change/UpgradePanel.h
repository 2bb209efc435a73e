#pragma once
// Tidewell::UpgradePanel: the tab with the figures, price and picture of the type a building can be upgraded to.

#include <string>

#include "game/cityview/PlayCityContext.h"
#include "game/screens/change/ChangePanel.h"
#include "model/play/PlayCity.h"

namespace vux {
class TButton;
class TImage;
class TText;
} // namespace vux

namespace Tidewell {

class UpgradePanel : public ChangePanel {
public:
    // On the popup's panel `panelName` with its "UpgradeCapacity", "UpgradeCost" and "Upgrade".
    UpgradePanel(ChangeBuildingCache& cache, PlayCityContext& context, const std::wstring& panelName);
    ~UpgradePanel() override;

    void Fill() override;
    // Removes the year mark.
    void ClearContent() override;
    // The upgrade target (none before filling or without one).
    bool GetPictureType(vux::RefCounterPtr<CityCore::BuildingInfo>& type) const override;
    // Grey while the target's year has not come.
    bool UseGreyPicture() const override;

    // Allowed for the building now, affordable and not already ordered.
    bool CanUpgrade() const;

    const vux::RefCounterPtr<CityCore::BuildingInfo>& GetTarget() const { return m_target; }
    vux::TButton& GetUpgradeButton() const { return *m_upgrade; }
    vux::TText& GetCapacityText() const { return *m_capacity; }
    vux::TText& GetCostText() const { return *m_cost; }
    // Null while no year mark is shown.
    vux::TImage* GetYearMark() const { return m_yearMark.Get(); }

protected:
    CityCore::PlayCity& GetPlayCity() const { return *m_playCity; }

private:
    bool IsUpgradeAvailableNow() const;
    void ShowYearMark();
    void RemoveYearMark();

    vux::RefCounterPtr<CityCore::BuildingInfo> m_target;
    vux::RefCounterPtr<PlayCityContext> m_context;
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    vux::RefCounterPtr<vux::TText> m_capacity;
    vux::RefCounterPtr<vux::TText> m_cost;
    vux::RefCounterPtr<vux::TButton> m_upgrade;
    vux::RefCounterPtr<vux::TImage> m_yearMark;
};

} // namespace Tidewell
