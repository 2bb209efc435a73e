#pragma once
// Tidewell::BuildingChoicePreprocessor: turns the choice panel's layout into the panel of one building category.

#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNodePreprocessor.h"
#include "model/base/EnumNames.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/play/PlayCity.h"

namespace vux {
class SettingsNode;
class XmlNode;
} // namespace vux

namespace Tidewell {

enum class ChoiceElementKind { None, Button, Text };

// A layout element of the choice panel that belongs to one choice.
struct ChoiceElement {
    ChoiceElementKind Kind = ChoiceElementKind::None;
    // 0 for "Choice1" and the texts numbered 1.
    int Index = 0;
};

// Attribute choice_button="n" (n ≥ 1) marks the picture button of choice n,
// attribute choice_text="n" a caption of it; anything else is no choice element.
ChoiceElement ParseChoiceAttribute(const vux::XmlNode& element);

// Reading the choice panel through it keeps one choice per building type of the
// category (dropping the layout's surplus choices) and fills in each choice's
// picture, grey state, caption and caption font. The empty form keeps no choice.
class BuildingChoicePreprocessor : public vux::SettingsNodePreprocessor {
public:
    BuildingChoicePreprocessor() = default;
    // `panelLayout` is the choice panel's node: its "Properties" name the caption fonts.
    BuildingChoicePreprocessor(CityCore::PlayCity* playCity, CityCore::BuildingCategory category,
                               const vux::SettingsNode& panelLayout);

    bool Filter(vux::XmlNode& child) override;
    void Rewrite(vux::XmlNode& firstLayer, vux::XmlNode& valueElement, std::wstring& text) override;

    // The caption of choice `index`: "coming soon" before the type's year, else its name over its price.
    std::wstring MakeChoiceText(std::size_t index) const;

    const CityCore::BuildingInfoList& GetBuildings() const { return m_buildings; }
    const std::wstring& GetNotAvailableFont() const { return m_notAvailableFont; }
    const std::wstring& GetLowMoneyFont() const { return m_lowMoneyFont; }

private:
    bool IsGrayed(const CityCore::BuildingInfo& type) const;
    std::wstring CaptionFont(const CityCore::BuildingInfo& type, const std::wstring& layoutFont) const;

    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    CityCore::BuildingInfoList m_buildings;
    std::wstring m_notAvailableFont;
    std::wstring m_lowMoneyFont;
};

} // namespace Tidewell
