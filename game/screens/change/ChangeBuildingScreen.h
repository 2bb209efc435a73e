#pragma once
// Tidewell::ChangeBuildingScreen: the popup over a clicked building: its figures and the orders to demolish, upgrade
// or paint it.

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/change/ChangeBuildingCache.h"
#include "game/screens/change/ChangeCategoryPanels.h"
#include "model/buildings/Building.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TModalScreen.h"

namespace Tidewell {

// Closes with code 0 when left (with the "Close" sound) and with code 1 once an order went to the player
// character's queue. The popup itself changes nothing in the model. Built once and reused for every building:
// between uses it holds neither a building nor a current panel.
class ChangeBuildingScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* kLayoutPath = L"project/Popups/ChangeBuilding";

    ChangeBuildingScreen(vux::ScreenManager* screenManager, CityScreen* cityScreen, vux::LoadProgress progress);
    ~ChangeBuildingScreen() override;

    // Plays "ClickOnBuilding" and shows the building in the panel of its category.
    void SetBuilding(const vux::RefCounterPtr<CityCore::Building>& building);
    // The width of the current panel's layout object; 0 without one.
    float GetCurrentPanelWidth() const;

    // "Exit" leaves; "Demolish", "Upgrade" and "Paint" order the action.
    void Click(vux::TButton* button) override;
    // Escape leaves, once the tutorial is over.
    void KeyDown(vux::KeyboardInput& input, int code) override;
    // A release outside the popup leaves, unless it falls on a tab that slid out beyond the popup's rectangle;
    // nothing during the tutorial.
    void OnOutsideClick(const vux::MouseButtonEvent& event) override;
    void CloseByControl(vux::TObject* control) override;
    // A new popup on the same screens, showing the same building.
    void Reload(vux::LoadProgress progress) override;
    void Update() override;

    // Clears the focus and closes: with the sound and code 0, or silently with code 1 after an order.
    void Close(bool withSound);
    void Demolish();
    void Upgrade();
    void Paint();

    const vux::RefCounterPtr<CityCore::Building>& GetBuilding() const { return m_building; }
    // Null between uses.
    ChangeBuildingPanel* GetCurrentPanel() const { return m_currentPanel.Get(); }
    ChangeLogdingPanel& GetLodgingPanel() const { return *m_lodgingPanel; }
    ChangeLeisurePanel& GetLeisurePanel() const { return *m_leisurePanel; }
    ChangeRecreationPanel& GetRecreationPanel() const { return *m_recreationPanel; }
    ChangeBuildingCache& GetCache() { return m_cache; }
    bool IsDemolishWarned() const { return m_demolishWarned; }
    bool IsPaintWarned() const { return m_paintWarned; }

protected:
    // The opening ended: the building is focused on the map; without one the popup leaves at once.
    void OnOpened() override;

private:
    bool IsTutorialOver() const;
    CityCore::PlayCity& GetPlayCity() const { return m_cityScreen->GetPlayCity(); }
    void ShowAutoHint(const wchar_t* id);
    void PlaySound(const wchar_t* name);

    vux::ScreenRefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<vux::ScreenManager> m_screenManager;
    ChangeBuildingCache m_cache;
    vux::RefCounterPtr<CityCore::Building> m_building;
    bool m_demolishWarned = false;
    bool m_paintWarned = false;
    vux::RefCounterPtr<ChangeLogdingPanel> m_lodgingPanel;
    vux::RefCounterPtr<ChangeLeisurePanel> m_leisurePanel;
    vux::RefCounterPtr<ChangeRecreationPanel> m_recreationPanel;
    vux::RefCounterPtr<ChangeBuildingPanel> m_currentPanel;
};

} // namespace Tidewell
