#pragma once
// Tidewell::BuildingChoicePanel: the open category of the build menu: its choice buttons, their year marks and the
// tooltip, rebuilt whenever money or permits change what can be built.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "display/window/MouseInputEventSink.h"
#include "game/cityview/PlayCityContext.h"
#include "game/screens/buildmenu/BuildingChoiceTooltip.h"
#include "model/base/EnumNames.h"
#include "model/city/BankAccount.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/BuildLicense.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"

namespace Tidewell {

class BuildingMenuScreen;

class BuildingChoicePanel : public virtual vux::RefCounter,
                            public vux::MouseInputEventSink,
                            public CityCore::BankAccountEventSink,
                            public CityCore::BuildLicenseEvenSink {
public:
    static constexpr const wchar_t* kPanelName = L"ChoicePanel";
    static constexpr const wchar_t* kChoicePrefix = L"Choice";

    // Takes the menu's "ChoicePanel" (closed) and listens to the menu's mouse and the game's money and permits.
    // The menu owns the panel and is not held.
    BuildingChoicePanel(PlayCityContext& context, BuildingMenuScreen& menu);
    ~BuildingChoicePanel() override;
    BuildingChoicePanel(const BuildingChoicePanel&) = delete;
    BuildingChoicePanel& operator=(const BuildingChoicePanel&) = delete;

    // Opens the category, or closes the panel (silently) when it is open on it already.
    void Toggle(CityCore::BuildingCategory category);
    // Hides the panel and its tooltip; with `withSound` the menu plays "ChoiceCancel".
    void Close(bool withSound);
    // Reads the panel afresh for its category: choices, grey states, captions, tooltip and year marks.
    void Rebuild();
    // Year marks on the choices of types that arrive after `year`.
    void BuildYearMarks(int year);

    bool IsOpen() const;
    bool IsOpenOn(CityCore::BuildingCategory category) const { return IsOpen() && m_category == category; }
    // The type of a choice button's name ("Choice" and one digit), or null.
    vux::RefCounterPtr<CityCore::BuildingInfo> FindBuilding(const std::wstring& name) const;
    bool ContainsPoint(const vux::MousePoint& point) const;
    // The year marks over the open panel, then its tooltip again so that it lies on top.
    void DrawOverlays();
    // Runs the tooltip's hide delay on the menu clock.
    void UpdateTooltip();

    // Shows the tooltip of the choice under the point, or starts hiding it.
    void OnMouseMove(const vux::MousePoint& point);
    void OnMouseLeave();
    void Move(vux::MouseInput& input, const vux::MouseOverInfo& info) override;
    void Leave(vux::MouseInput& input) override;

    void BalanceChanged(CityCore::BankAccount* account, CityCore::BalanceChange change) override;
    void LicenseSpent(CityCore::BuildLicense* license) override;
    void LicenseReturned(CityCore::BuildLicense* license) override;

    // Set by the tutorial: the tooltip then ignores the mouse.
    void SetTooltipPinned(bool pinned) { m_tooltipPinned = pinned; }
    bool IsTooltipPinned() const { return m_tooltipPinned; }

    vux::TPanel& GetPanel() const { return *m_panel; }
    BuildingChoiceTooltip& GetTooltip() const { return *m_tooltip; }
    const CityCore::BuildingInfoList& GetBuildings() const { return m_buildings; }
    const std::vector<vux::RefCounterPtr<vux::TImage>>& GetYearMarks() const { return m_yearMarks; }
    CityCore::BuildingCategory GetCategory() const { return m_category; }
    // "Choice" i+1 of the current panel, or null.
    vux::TButton* FindChoiceButton(std::size_t index) const;

private:
    vux::RefCounterPtr<PlayCityContext> m_context;
    BuildingMenuScreen& m_menu;
    vux::RefCounterPtr<vux::TPanel> m_panel;
    vux::RefCounterPtr<BuildingChoiceTooltip> m_tooltip;
    bool m_tooltipPinned = false;
    CityCore::BuildingInfoList m_buildings;
    std::vector<vux::RefCounterPtr<vux::TImage>> m_yearMarks;
    CityCore::BuildingCategory m_category = CityCore::CategoryLodging;
};

} // namespace Tidewell
