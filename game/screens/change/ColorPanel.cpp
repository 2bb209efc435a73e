// ColorPanel: the colour choice, its price and the grey state of "Paint".
#include "game/screens/change/ColorPanel.h"

#include "core/TextTable.h"
#include "model/city/BankAccount.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

// Button index i is looked up by kColourButtons[i], so index and colour number match. The panel is
// subscribed to here and unsubscribed in the destructor, which is why Click reaches this object.
ColorPanel::ColorPanel(ChangeBuildingCache& cache, PlayCityContext& context)
    : ChangePanel(cache, FindPopupPanel(cache, kPanelName)), m_playCity(&context.GetPlayCity()) {
    const vux::TObjectList& children = GetPanel().GetChildList();
    m_cost = vux::RequireTObjectRecursive<vux::TText>(children, L"PaintCost");
    for (std::size_t colour = 0; colour < m_colourButtons.size(); ++colour)
        m_colourButtons[colour] = vux::RequireTObjectRecursive<vux::TButton>(children, kColourButtons[colour]);
    m_paint = vux::RequireTObjectRecursive<vux::TButton>(children, L"Paint");
    GetPanel().vux::EventSourceT<vux::TControlListEventSink>::AddEventSink(this);
}

ColorPanel::~ColorPanel() { GetPanel().vux::EventSourceT<vux::TControlListEventSink>::RemoveEventSink(this); }

// The price starts at zero, since nothing differs from the current colour yet. It is drawn in the
// not-available font when CanPaint fails. Paint is always greyed here because the new selection
// equals m_initial, and m_initial is then the reference for every later Click.
void ColorPanel::Fill() {
    const bool paintable = IsPaintable();
    if (paintable) {
        SetFigure(*m_cost, vux::FormatMoney(0, false), CanPaint());
        m_selected = GetBuilding()->GetPaintState().Color;
    } else {
        SetFigure(*m_cost, std::wstring());
        m_selected = CityCore::ColorNone;
    }
    for (std::size_t colour = 0; colour < m_colourButtons.size(); ++colour) {
        m_colourButtons[colour]->SetPressedLook(paintable && static_cast<int>(colour) == m_selected);
        m_colourButtons[colour]->SetGrayed(!paintable);
    }
    m_paint->SetGrayed(true);
    m_initial = m_selected;
}

// Matches the clicked button's name against the five colour names. Any other child, such as
// "Paint", leaves colour at ColorNone and returns. The price refreshes even when the same colour
// is clicked again. Example: initial 2 (Yellow), click "Red": selection 1, price PaintCost, Paint
// enabled if CanPaint holds; click "Yellow": price 0 and Paint grey again.
void ColorPanel::Click(vux::TButton* button) {
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    if (!building || button == nullptr) return;
    int colour = CityCore::ColorNone;
    for (std::size_t index = 0; index < m_colourButtons.size(); ++index)
        if (button->GetName() == kColourButtons[index]) colour = static_cast<int>(index);
    if (colour == CityCore::ColorNone) return;
    if (colour != m_selected) {
        // The bounds check skips un-pressing when the previous selection was not one of the five
        // buttons.
        if (m_selected >= 0 && m_selected < kColourCount)
            m_colourButtons[static_cast<std::size_t>(m_selected)]->SetPressedLook(false);
        m_selected = colour;
        m_colourButtons[static_cast<std::size_t>(colour)]->SetPressedLook(true);
        ShowPicture();
        m_paint->SetGrayed(!(m_selected != m_initial && CanPaint()));
    }
    const std::int64_t price = m_selected == m_initial ? 0 : building->GetInfo()->paint.PaintCost;
    SetFigure(*m_cost, vux::FormatMoney(price, false));
}

// Checked in order, so a missing building stops the test before any dereference. The price
// compared is the type's PaintCost, not the shown figure.
bool ColorPanel::CanPaint() const {
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    return building && building->IsWorking() && IsPaintable() &&
           m_playCity->GetBankAccount()->GetBalance() >= building->GetInfo()->paint.PaintCost &&
           !m_playCity->GetActor()->HasDemolishTaskFor(*building);
}

// False without a building, which also keeps Fill from dereferencing a null building.
bool ColorPanel::IsPaintable() const { return GetBuilding() && GetBuilding()->GetInfo()->paint.PaintPossible; }

} // namespace Tidewell
