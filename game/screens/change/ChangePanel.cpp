// ChangePanel: finding the picture and fonts, holding and clearing a building, the picture from the cache, hit tests.
#include "game/screens/change/ChangePanel.h"

#include "core/SettingsNode.h"
#include "game/screens/change/ChangeBuildingCache.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// Reads the font name stored under key in the layout settings. An empty or absent name gives a
// null font, and SetFigure then leaves the text's own font in place.
vux::RefCounterPtr<vux::BitmapFont> MakeFont(const vux::SettingsNode& node, const wchar_t* key) {
    const std::wstring name = node.GetValue(key, std::wstring());
    return name.empty() ? vux::RefCounterPtr<vux::BitmapFont>() : vux::BitmapFont::Create(name);
}

} // namespace

// The panel object starts disabled and stays so until SetBuilding. The "Building" picture must
// exist, while either font may come back null. The popup screen is taken from the cache's owner.
ChangePanel::ChangePanel(ChangeBuildingCache& cache, vux::TPanel& panel)
    : m_cache(&cache), m_popup(&cache.GetOwner()), m_panel(&panel) {
    m_panel->SetEnabled(false);
    m_picture = vux::RequireTObjectRecursive<vux::TImage>(m_panel->GetChildList(), L"Building");
    const vux::SettingsNode& node = *m_panel->GetLayoutNode();
    m_normalFont = MakeFont(node, L"Properties/NormalFont");
    m_notAvailableFont = MakeFont(node, L"Properties/NotAvailableFont");
}

ChangePanel::~ChangePanel() = default;

vux::TPanel& ChangePanel::FindPopupPanel(ChangeBuildingCache& cache, const std::wstring& name) {
    return *vux::RequireTObjectRecursive<vux::TPanel>(cache.GetOwner().GetTObjectList(), name);
}

bool ChangePanel::ContainsPoint(const vux::MouseButtonEvent& event) {
    return m_panel->IsUnderMouse(vux::MousePoint{event.Info.X, event.Info.Y});
}

// Virtual, so ColorPanel's override makes the picture follow the chosen colour rather than the
// building's painted one.
int ChangePanel::GetColour() const { return m_building ? m_building->GetPaintState().Color : CityCore::ColorNone; }

// A true result does not promise a type: the caller must still check `type`, as ShowPicture and
// UseGreyPicture do.
bool ChangePanel::GetPictureType(vux::RefCounterPtr<CityCore::BuildingInfo>& type) const {
    if (!m_building) return false;
    type = m_building->GetInfo();
    return true;
}

// Grey means the type can be painted but has no colour yet. GetColour is virtual here, so on the
// paint tab a pending choice of colour also lifts the grey.
bool ChangePanel::UseGreyPicture() const {
    vux::RefCounterPtr<CityCore::BuildingInfo> type;
    return GetPictureType(type) && type && type->paint.PaintPossible && GetColour() == CityCore::ColorNone;
}

// The building must be stored before Fill and ShowPicture read it. Fill comes before ShowPicture
// because subclasses set up the state the picture depends on, such as ColorPanel's selection.
void ChangePanel::SetBuilding(const vux::RefCounterPtr<CityCore::Building>& building) {
    m_building = building;
    Fill();
    ShowPicture();
    m_panel->SetEnabled(true);
}

// Only the subclass content is cleared. The picture's sprite keeps its last texture while the
// panel is disabled.
void ChangePanel::ClearBuilding() {
    m_building = nullptr;
    ClearContent();
    m_panel->SetEnabled(false);
}

// The cache is keyed by type, colour and grey flag. When it returns no texture, or the picture has
// no sprite, the previous texture stays shown.
void ChangePanel::ShowPicture() {
    vux::RefCounterPtr<CityCore::BuildingInfo> type;
    if (!GetPictureType(type) || !type) return;
    const vux::RefCounterPtr<vux::Texture> texture = m_cache->Get(type, GetColour(), UseGreyPicture());
    if (texture && m_picture->GetSprite() != nullptr) m_picture->GetSprite()->SetTexture(texture);
}

void ChangePanel::AttachTo(ChangePanel& changePanel) { m_panel->SetParentLink(changePanel.m_panel.Get()); }

bool ChangePanel::IsShown() const { return m_panel->IsEnabled(); }

// The `available` flag only chooses between the two layout fonts. If the chosen one is null, the
// value is set without touching the font.
void ChangePanel::SetFigure(vux::TText& text, const std::wstring& value, bool available) const {
    const vux::RefCounterPtr<vux::BitmapFont>& font = available ? m_normalFont : m_notAvailableFont;
    text.SetKeepText(true);
    if (font)
        text.GetText()->SetFontAndText(font, value);
    else
        text.GetText()->SetText(value);
}

// Sets only the value, so any font a previous call set stays.
void ChangePanel::SetFigure(vux::TText& text, const std::wstring& value) {
    text.SetKeepText(true);
    text.GetText()->SetText(value);
}

} // namespace Tidewell
