// The choice panel's layout read for one building category.
#include "game/screens/buildmenu/BuildingChoicePreprocessor.h"

#include "core/SettingsNode.h"
#include "core/TextTable.h"
#include "core/XmlNode.h"
#include "core/XmlValue.h"
#include "model/city/BuildingOffice.h"
#include "model/level/BuildLicense.h"

namespace Tidewell {

// choice_button is checked first, so an element carrying both attributes counts as a button.
// Layout numbers are 1-based and indices 0-based: choice_button="3" gives Button with index 2. A
// missing attribute reads as 0, and any value below 1 falls through to the next check, ending in
// Kind None.
ChoiceElement ParseChoiceAttribute(const vux::XmlNode& element) {
    const int button = vux::GetAttributeValue<int>(element, L"choice_button", 0);
    if (button >= 1) return ChoiceElement{ChoiceElementKind::Button, button - 1};
    const int text = vux::GetAttributeValue<int>(element, L"choice_text", 0);
    if (text >= 1) return ChoiceElement{ChoiceElementKind::Text, text - 1};
    return ChoiceElement{};
}

// The building list is read once, here, for the given category. An empty font name in "Properties"
// means the layout's own caption font is kept (see CaptionFont).
BuildingChoicePreprocessor::BuildingChoicePreprocessor(CityCore::PlayCity* playCity,
                                                       CityCore::BuildingCategory category,
                                                       const vux::SettingsNode& panelLayout)
    : m_playCity(playCity),
      m_buildings(playCity->GetBuildingOffice()->GetAvailableBuildings(category)),
      m_notAvailableFont(panelLayout.GetValue(L"Properties/NotAvailableFont", std::wstring())),
      m_lowMoneyFont(panelLayout.GetValue(L"Properties/LowMoneyFont", std::wstring())) {}

// Returning false drops the element. With 2 buildings, choice_button="3" (index 2) is dropped,
// while elements that are no choice element always stay. The default-constructed form has an empty
// list, so it drops every choice element.
bool BuildingChoicePreprocessor::Filter(vux::XmlNode& child) {
    const ChoiceElement choice = ParseChoiceAttribute(child);
    return choice.Kind == ChoiceElementKind::None || static_cast<std::size_t>(choice.Index) < m_buildings.size();
}

// The choice attribute is read from the element's first layer; valueElement is the child being
// read, and its text is replaced in place. The index check repeats Filter's, so an element without
// a building keeps its layout text.
void BuildingChoicePreprocessor::Rewrite(vux::XmlNode& firstLayer, vux::XmlNode& valueElement, std::wstring& text) {
    const ChoiceElement choice = ParseChoiceAttribute(firstLayer);
    if (choice.Kind == ChoiceElementKind::None) return;
    const auto index = static_cast<std::size_t>(choice.Index);
    if (index >= m_buildings.size()) return;
    const CityCore::BuildingInfo& type = *m_buildings[index];
    const std::wstring child = valueElement.GetName();
    if (choice.Kind == ChoiceElementKind::Button) {
        if (child == L"Source")
            text = type.GetChoiceButtonPath();
        else if (child == L"Grayed")
            text = IsGrayed(type) ? L"true" : L"false";
    } else {
        // For a caption, "Source" is taken as its font name, and the layout's value is passed on
        // as the fallback.
        if (child == L"Text")
            text = MakeChoiceText(index);
        else if (child == L"Source")
            text = CaptionFont(type, text);
    }
}

// Uses at(), so an index past the list throws std::out_of_range instead of being skipped as in
// Rewrite. With a current year of 1950 and an AvailableDecade of 1960, the caption is the
// coming-soon text.
std::wstring BuildingChoicePreprocessor::MakeChoiceText(std::size_t index) const {
    const CityCore::BuildingInfo& type = *m_buildings.at(index);
    if (m_playCity->GetBuildingOffice()->GetCurrentYear() < type.AvailableDecade)
        return vux::GetProjectText(L"BuildingProperties/ComingSoon");
    return type.GetDisplayName() + L"\n" + vux::FormatMoney(type.build.BuildingCost, false);
}

// The license check is the same for every type, so with 0 licenses left every choice is grey.
bool BuildingChoicePreprocessor::IsGrayed(const CityCore::BuildingInfo& type) const {
    const CityCore::BuildingOffice& office = *m_playCity->GetBuildingOffice();
    return !office.IsAvailable(type) || office.IsTooExpensive(type) ||
           m_playCity->GetBuildLicense()->GetAvailable() < 1;
}

// Unavailability is checked first: a type that is both unavailable and too expensive gets the
// not-available font.
std::wstring BuildingChoicePreprocessor::CaptionFont(const CityCore::BuildingInfo& type,
                                                     const std::wstring& layoutFont) const {
    const CityCore::BuildingOffice& office = *m_playCity->GetBuildingOffice();
    if (!office.IsAvailable(type)) return m_notAvailableFont.empty() ? layoutFont : m_notAvailableFont;
    if (office.IsTooExpensive(type)) return m_lowMoneyFont.empty() ? layoutFont : m_lowMoneyFont;
    return layoutFont;
}

} // namespace Tidewell
