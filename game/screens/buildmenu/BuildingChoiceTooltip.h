#pragma once
// Tidewell::BuildingChoiceTooltip: the figures of the building type under the mouse, shown beside its choice button.

#include "core/RefCounter.h"
#include "model/content/BuildingInfo.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TParentObjectLink.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

class BuildingChoiceTooltip : public virtual vux::RefCounter {
public:
    static constexpr const wchar_t* kPanelName = L"ChoiceTooltip";
    // How long the tooltip stays after the mouse left the choice buttons (seconds of the menu clock).
    static constexpr float kHideDelay = 0.5f;

    // Finds "ChoiceTooltip" and its five texts in the choice panel and hides it.
    explicit BuildingChoiceTooltip(vux::TPanel& choicePanel);
    ~BuildingChoiceTooltip() override;
    BuildingChoiceTooltip(const BuildingChoiceTooltip&) = delete;
    BuildingChoiceTooltip& operator=(const BuildingChoiceTooltip&) = delete;

    // Shows the type's figures at `anchor` (the hovered choice button), which
    // then places and enables the tooltip; the type already shown changes nothing.
    void SetBuilding(const vux::RefCounterPtr<CityCore::BuildingInfo>& type, vux::TParentObjectLink* anchor);
    // Forgets the type; what is on screen stays until it is hidden.
    void ClearBuilding() { m_building = nullptr; }
    // Starts the hide delay at `now` unless one is running already.
    void RequestHide(float now);
    // Hides the tooltip once the delay has passed.
    void Update(float now);
    // Hides it at once.
    void Hide();

    bool IsShown() { return m_panel->IsEnabled(); }
    const vux::RefCounterPtr<CityCore::BuildingInfo>& GetBuilding() const { return m_building; }
    vux::TPanel& GetPanel() const { return *m_panel; }
    bool IsHidePending() const { return m_hidePending; }
    vux::TText& GetLabel1() const { return *m_label1; }
    vux::TText& GetValue1() const { return *m_value1; }
    vux::TText& GetLabel2() const { return *m_label2; }
    vux::TText& GetValue2() const { return *m_value2; }
    vux::TText& GetValue2Red() const { return *m_value2Red; }

private:
    void FillTexts(const CityCore::BuildingInfo& type);

    vux::RefCounterPtr<vux::TPanel> m_panel;
    vux::RefCounterPtr<CityCore::BuildingInfo> m_building;
    vux::RefCounterPtr<vux::TText> m_label1;
    vux::RefCounterPtr<vux::TText> m_value1;
    vux::RefCounterPtr<vux::TText> m_label2;
    vux::RefCounterPtr<vux::TText> m_value2;
    vux::RefCounterPtr<vux::TText> m_value2Red;
    bool m_hidePending = false;
    float m_hideRequestedAt = 0.0f;
};

} // namespace Tidewell
