#pragma once
// Tidewell::ColorPanel: the paint tab: five colour buttons, the paint price and the paint button.

#include <array>
#include <string>

#include "game/cityview/PlayCityContext.h"
#include "game/screens/change/ChangePanel.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/TControlEventSinks.h"

namespace vux {
class TButton;
class TText;
} // namespace vux

namespace Tidewell {

class ColorPanel : public ChangePanel, public vux::TControlListEventSink {
public:
    static constexpr const wchar_t* kPanelName = L"Paint";
    static constexpr int kColourCount = 5;
    // The colour buttons by the model's colour numbers.
    static constexpr std::array<const wchar_t*, kColourCount> kColourButtons = {L"Purple", L"Red", L"Yellow", L"Green",
                                                                                L"Blue"};

    // On the popup's "Paint" panel, listening to the clicks of its children.
    ColorPanel(ChangeBuildingCache& cache, PlayCityContext& context);
    ~ColorPanel() override;

    void Fill() override;
    // The chosen colour.
    int GetColour() const override { return m_selected; }

    // A colour button of the panel that shows a building chooses that colour.
    void Click(vux::TButton* button) override;

    // The building works, can be painted, the balance covers the price and it is not being demolished.
    bool CanPaint() const;

    int GetSelected() const { return m_selected; }
    int GetInitial() const { return m_initial; }
    vux::TButton& GetColourButton(int colour) const { return *m_colourButtons.at(static_cast<std::size_t>(colour)); }
    vux::TButton& GetPaintButton() const { return *m_paint; }
    vux::TText& GetCostText() const { return *m_cost; }

private:
    bool IsPaintable() const;

    int m_selected = CityCore::ColorNone;
    int m_initial = CityCore::ColorNone;
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    vux::RefCounterPtr<vux::TText> m_cost;
    std::array<vux::RefCounterPtr<vux::TButton>, kColourCount> m_colourButtons;
    vux::RefCounterPtr<vux::TButton> m_paint;
};

} // namespace Tidewell
