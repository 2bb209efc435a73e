// The tooltip of the build menu's choices: capacity and income or cost of one building type.
#include "game/screens/buildmenu/BuildingChoiceTooltip.h"

#include <string>

#include "core/Conversions.h"
#include "core/TextTable.h"
#include "model/base/EnumNames.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

vux::RefCounterPtr<vux::TText> RequireText(vux::TPanel& panel, const wchar_t* name) {
    return vux::RequireTObject<vux::TText>(panel.GetChildList(), name);
}

void SetText(vux::TText& text, const std::wstring& value) {
    text.GetText()->SetText(value);
    // A language change must not put the layout's text back.
    text.SetKeepText(true);
}

} // namespace

// The tooltip panel must be a child of the choice panel, or RaiseTObjectNotFound is called. It
// starts disabled, so nothing shows until SetBuilding.
BuildingChoiceTooltip::BuildingChoiceTooltip(vux::TPanel& choicePanel) {
    if (!vux::FindTObject(choicePanel.GetChildList(), kPanelName, m_panel))
        vux::RaiseTObjectNotFound<vux::TPanel>(kPanelName);
    m_panel->SetEnabled(false);
    m_label1 = RequireText(*m_panel, L"Label1");
    m_value1 = RequireText(*m_panel, L"Value1");
    m_label2 = RequireText(*m_panel, L"Label2");
    m_value2 = RequireText(*m_panel, L"Value2");
    m_value2Red = RequireText(*m_panel, L"Value2red");
}

BuildingChoiceTooltip::~BuildingChoiceTooltip() {
    // The anchor is a button of the same choice panel, which may go before this tooltip's panel.
    m_panel->SetParentLink(nullptr);
}

// A null type changes nothing, so a point over no choice leaves the tooltip as it is. A new type
// clears any pending hide, enables the panel and attaches it to the anchor before the texts are
// filled. After Hide or ClearBuilding m_building is null, so any type is filled in again.
void BuildingChoiceTooltip::SetBuilding(const vux::RefCounterPtr<CityCore::BuildingInfo>& type,
                                        vux::TParentObjectLink* anchor) {
    if (!type || type == m_building) return;
    m_building = type;
    m_hidePending = false;
    m_panel->SetEnabled(true);
    m_panel->SetParentLink(anchor);
    FillTexts(*type);
}

// Lodging shows Capacity and CapacityIncome, Leisure shows NeedGuests and Rent, and Recreation
// shows RelaxCapacity and Cost, the last in the red value text.
void BuildingChoiceTooltip::FillTexts(const CityCore::BuildingInfo& type) {
    const CityCore::BuildingEconomyInfo& economy = type.economy;
    const wchar_t* label1 = L"";
    const wchar_t* label2 = L"";
    int value1 = 0;
    std::int64_t amount = 0;
    bool red = false;
    switch (type.BuildingCategory) {
    case CityCore::CategoryLodging:
        label1 = L"BuildingProperties/LodgingCapacity";
        value1 = economy.Capacity;
        label2 = L"BuildingProperties/LodgingIncome";
        amount = economy.CapacityIncome;
        break;
    case CityCore::CategoryLeisure:
        label1 = L"BuildingProperties/LeisureCapacity";
        value1 = economy.NeedGuests;
        label2 = L"BuildingProperties/LeisureRent";
        amount = economy.Rent;
        break;
    case CityCore::CategoryRecreation:
        label1 = L"BuildingProperties/RelaxCapacity";
        value1 = economy.RelaxCapacity;
        label2 = L"BuildingProperties/DailyCosts";
        amount = economy.Cost;
        red = true;
        break;
    default:
        // The menu offers no other category; leave the texts as they are.
        return;
    }
    SetText(*m_label1, vux::GetProjectText(label1));
    SetText(*m_value1, vux::ToString<int>(value1));
    SetText(*m_label2, vux::GetProjectText(label2));
    // Only one of the two value texts is enabled at a time. For Recreation, Value2red shows the
    // money and Value2 is disabled; for the other categories it is the reverse.
    vux::TText& shown = red ? *m_value2Red : *m_value2;
    vux::TText& hidden = red ? *m_value2 : *m_value2Red;
    SetText(shown, vux::FormatMoney(amount, false));
    shown.SetEnabled(true);
    hidden.SetEnabled(false);
}

// A second request while one is pending keeps the first time, so further mouse moves off the
// buttons do not push the hide back.
void BuildingChoiceTooltip::RequestHide(float now) {
    if (m_hidePending) return;
    m_hidePending = true;
    m_hideRequestedAt = now;
}

void BuildingChoiceTooltip::Update(float now) {
    if (!m_panel->IsEnabled() || !m_hidePending || now - m_hideRequestedAt <= kHideDelay) return;
    m_hidePending = false;
    m_panel->SetEnabled(false);
}

// Unlike Update, this clears m_building, so the next SetBuilding for the same type fills and shows
// it again. m_hidePending is left unchanged.
void BuildingChoiceTooltip::Hide() {
    m_panel->SetEnabled(false);
    m_building = nullptr;
}

} // namespace Tidewell
