#pragma once
// Tidewell::ChangeBuildingPanel: the base of the category panels: name, demolish price, and the upgrade and paint
// tabs that slide out from behind the panel.

#include <string>

#include "game/cityview/PlayCityContext.h"
#include "game/screens/change/ChangePanel.h"
#include "game/screens/change/ColorPanel.h"
#include "game/screens/change/UpgradePanel.h"
#include "model/base/EnumNames.h"
#include "model/play/PlayCity.h"

namespace vux {
class TButton;
class TText;
} // namespace vux

namespace Tidewell {

class ChangeBuildingPanel : public ChangePanel {
public:
    // The panel is shifted this far left when its category has no paint tab on that side.
    static constexpr float kShiftWithoutPaintTab = -150.0f;

    // The popup's panel `panelName` with "BuildingId", "DemolishCost" and "Demolish"; the paint tab when a type of
    // the category can be painted. The category panels add their upgrade tab.
    ChangeBuildingPanel(ChangeBuildingCache& cache, PlayCityContext& context, const std::wstring& panelName,
                        CityCore::BuildingCategory category);
    ~ChangeBuildingPanel() override;

    // The panel itself or a tab shown with it.
    bool ContainsPoint(const vux::MouseButtonEvent& event) override;
    // Name, demolish price and the tabs that apply; restarts the tabs' slide.
    void Fill() override;
    // Empties both tabs.
    void ClearContent() override;

    // Moves the tabs out by the elapsed seconds; "SubReiterSlideOut" plays as they start to move.
    void Update(float elapsed);

    // Allowed for the building now, affordable and not already ordered.
    bool CanDemolish() const;

    // Whether a type of the category offers the action.
    static bool HasPaintableTypes(CityCore::BuildingCategory category);
    static bool HasUpgradableTypes(CityCore::BuildingCategory category);

    CityCore::BuildingCategory GetCategory() const { return m_category; }
    // Null when the category has no such tab.
    UpgradePanel* GetUpgradePanel() const { return m_upgradePanel.Get(); }
    ColorPanel* GetColorPanel() const { return m_colorPanel.Get(); }
    vux::TText& GetBuildingIdText() const { return *m_buildingId; }
    vux::TText& GetDemolishCostText() const { return *m_demolishCost; }
    vux::TButton& GetDemolishButton() const { return *m_demolish; }
    float GetSlideProgress() const { return m_slideProgress; }
    float GetSlideTime() const { return m_slideTime; }

protected:
    void SetUpgradePanel(const vux::RefCounterPtr<UpgradePanel>& panel) { m_upgradePanel = panel; }
    CityCore::PlayCity& GetPlayCity() const { return *m_playCity; }
    static bool IsUnderConstruction(const CityCore::Building& building) {
        return building.GetBuildState().BuildProgress < 1.0f;
    }

private:
    CityCore::BuildingCategory m_category;
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    vux::RefCounterPtr<vux::TText> m_buildingId;
    vux::RefCounterPtr<vux::TText> m_demolishCost;
    vux::RefCounterPtr<vux::TButton> m_demolish;
    vux::RefCounterPtr<UpgradePanel> m_upgradePanel;
    vux::RefCounterPtr<ColorPanel> m_colorPanel;
    float m_slideProgress = 0.0f;
    float m_slideTime = 1.0f;
    float m_upgradeSlideDistance = 0.0f;
    float m_colorSlideDistance = 0.0f;
};

} // namespace Tidewell
