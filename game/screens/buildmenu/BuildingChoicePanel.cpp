// The open category of the build menu.
#include "game/screens/buildmenu/BuildingChoicePanel.h"

#include <algorithm>

#include "core/Conversions.h"
#include "display/render/Renderer.h"
#include "display/window/MouseInput.h"
#include "game/screens/buildmenu/BuildingChoicePreprocessor.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "model/city/BuildingOffice.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TTavoSoundList.h"

namespace Tidewell {

// Throws when the menu has no panel named kPanelName; otherwise starts closed and joins three
// event sources (mouse relay, bank account, build license) that the destructor must leave again.
BuildingChoicePanel::BuildingChoicePanel(PlayCityContext& context, BuildingMenuScreen& menu)
    : m_context(&context), m_menu(menu) {
    if (!vux::FindTObject(menu.GetTObjectList(), kPanelName, m_panel))
        vux::RaiseTObjectNotFound<vux::TPanel>(kPanelName);
    menu.GetMouseRelay().AddEventSink(this);
    m_panel->SetEnabled(false);
    m_tooltip = new BuildingChoiceTooltip(*m_panel);
    CityCore::PlayCity& game = context.GetPlayCity();
    game.GetBankAccount()->AddEventSink(this);
    game.GetBuildLicense()->AddEventSink(this);
}

// The marks and the tooltip point at the panel's buttons, so they are released before the panel.
BuildingChoicePanel::~BuildingChoicePanel() {
    CityCore::PlayCity& game = m_context->GetPlayCity();
    game.GetBuildLicense()->RemoveEventSink(this);
    game.GetBankAccount()->RemoveEventSink(this);
    m_menu.GetMouseRelay().RemoveEventSink(this);
    m_yearMarks.clear();
    m_tooltip = nullptr;
    m_panel = nullptr;
}

// The panel's enabled flag is the open state, set by Toggle and Close.
bool BuildingChoicePanel::IsOpen() const { return m_panel->IsEnabled(); }

// Picking the category already open closes the panel silently; any other category opens the panel
// on it and builds its buttons anew.
void BuildingChoicePanel::Toggle(CityCore::BuildingCategory category) {
    m_tooltipPinned = false;
    if (IsOpenOn(category)) {
        Close(false);
        return;
    }
    m_panel->SetEnabled(true);
    m_category = category;
    Rebuild();
}

// The tooltip is hidden and unpinned as well, so no pinned tooltip stays behind on a closed panel.
void BuildingChoicePanel::Close(bool withSound) {
    m_panel->SetEnabled(false);
    m_tooltip->Hide();
    m_tooltipPinned = false;
    if (withSound) m_menu.GetTObjectList().GetSoundList().Play(L"ChoiceCancel");
}

// Installs a preprocessor for the current game and category, swaps a clone of the panel into the
// menu's object list, keeps the tooltip on the same building when it is still offered, then
// rebuilds the year marks.
void BuildingChoicePanel::Rebuild() {
    CityCore::PlayCity& game = m_context->GetPlayCity();
    vux::RefCounterPtr<BuildingChoicePreprocessor> preprocessor(
        new BuildingChoicePreprocessor(&game, m_category, *m_panel->GetLayoutNode()));
    m_menu.GetLayoutNode().SetPreprocessor(preprocessor.Get());

    // The clone reads its layout through the new preprocessor.
    vux::RefCounterPtr<vux::TPanel> clone(dynamic_cast<vux::TPanel*>(m_panel->Clone()));
    // Copying the own enabled flag keeps an open panel open across the rebuild.
    clone->SetEnabled(m_panel->GetOwnEnabled());
    const vux::RefCounterPtr<CityCore::BuildingInfo> shownBuilding = m_tooltip->GetBuilding();
    const bool tooltipShown = m_tooltip->IsShown();
    // Marks and tooltip refer to buttons of the old panel: let them go first.
    m_yearMarks.clear();
    m_tooltip = nullptr;
    m_menu.GetTObjectList().Replace(m_panel.Get(), clone.Get());
    m_panel = clone;
    // Entry i of this list belongs to the button named kChoicePrefix followed by i + 1.
    m_buildings = preprocessor->GetBuildings();
    m_tooltip = new BuildingChoiceTooltip(*m_panel);

    // The tooltip comes back only if its building is still listed: if it is now the third entry,
    // it attaches to the button numbered 3; otherwise the new tooltip stays hidden.
    if (tooltipShown && shownBuilding) {
        const auto found = std::find(m_buildings.begin(), m_buildings.end(), shownBuilding);
        if (found != m_buildings.end()) {
            if (vux::TButton* button = FindChoiceButton(static_cast<std::size_t>(found - m_buildings.begin())))
                m_tooltip->SetBuilding(shownBuilding, button);
        }
    }
    BuildYearMarks(game.GetBuildingOffice()->GetCurrentYear());
}

// Marks only buildings that become available later than `year`: with year 1950, AvailableDecade
// 1960 gets a mark and 1950 does not.
void BuildingChoicePanel::BuildYearMarks(int year) {
    std::vector<vux::RefCounterPtr<vux::TImage>> marks;
    const CityObjects& objects = m_context->GetCityObjects();
    for (std::size_t i = 0; i < m_buildings.size(); ++i) {
        const int available = m_buildings[i]->AvailableDecade;
        if (available <= year) continue;
        vux::RefCounterPtr<vux::TImage> mark;
        vux::TButton* button = FindChoiceButton(i);
        // A building with no mark image, no button or no sprite is skipped without a mark.
        if (!objects.GetYearMark(available, mark) || button == nullptr || mark->GetSprite() == nullptr) continue;
        // The button's placement, centred on the middle of its box: the mark moves with the button.
        vux::RectF box;
        button->GetRect(box, false);
        vux::GraphicPlacement& placement = mark->GetSprite()->GetPlacement();
        // The button's placement overwrites the whole placement, so the mark's own ParentCensor is
        // saved and put back.
        vux::PositionCensor* censor = placement.ParentCensor;
        placement = button->GetPlacement();
        placement.ParentCensor = censor;
        placement.Center = vux::Vec2F(0.5f, 0.5f);
        placement.Position = vux::Vec2F((box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f);
        // Sharing the button's parent link makes the mark follow the button.
        mark->SetParentLink(button->GetParentLink());
        marks.push_back(mark);
    }
    // The old marks are replaced only once every new mark is ready.
    m_yearMarks = std::move(marks);
}

// Buttons are numbered from 1: index 0 looks for kChoicePrefix followed by "1".
vux::TButton* BuildingChoicePanel::FindChoiceButton(std::size_t index) const {
    vux::RefCounterPtr<vux::TButton> button;
    if (!vux::FindTObject(m_panel->GetChildList(), kChoicePrefix + std::to_wstring(index + 1), button)) return nullptr;
    return button.Get();
}

vux::RefCounterPtr<CityCore::BuildingInfo> BuildingChoicePanel::FindBuilding(const std::wstring& name) const {
    const std::wstring prefix = kChoicePrefix;
    // Only a name exactly one character longer than the prefix passes, so only buttons 1 to 9 can
    // be found by name; kChoicePrefix followed by "12" gives null.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const int number = vux::FromString<int>(name.substr(prefix.size()), 0);
    // The number must name an existing entry; anything below 1 or above the list size gives null.
    if (number < 1 || static_cast<std::size_t>(number) > m_buildings.size()) return nullptr;
    return m_buildings[static_cast<std::size_t>(number - 1)];
}

bool BuildingChoicePanel::ContainsPoint(const vux::MousePoint& point) const { return m_panel->IsUnderMouse(point); }

// Draws the marks and the tooltip under the menu's world projection, then restores the renderer's
// previous projection so that later drawing is not affected.
void BuildingChoicePanel::DrawOverlays() {
    if (!IsOpen()) return;
    vux::Renderer& renderer = *m_menu.GetContext().GetRenderer();
    vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(m_menu.GetWorldProjection());
    for (const vux::RefCounterPtr<vux::TImage>& mark : m_yearMarks) mark->Draw();
    if (m_tooltip->IsShown()) m_tooltip->GetPanel().Draw();
    renderer.SetWorldProjection(previous.Get());
}

// Moves the tooltip's timing on by the menu's clock.
void BuildingChoicePanel::UpdateTooltip() { m_tooltip->Update(m_menu.GetClock().Time); }

void BuildingChoicePanel::OnMouseMove(const vux::MousePoint& point) {
    // A shown, pinned tooltip ignores every move.
    if (m_tooltip->IsShown() && m_tooltipPinned) return;
    if (IsOpen()) {
        for (std::size_t i = 0; i < m_buildings.size(); ++i) {
            vux::TButton* button = FindChoiceButton(i);
            // The first interactive button under the point decides the tooltip's building.
            if (button != nullptr && button->IsInteractive() && button->GetCore().HitTest(point.X, point.Y)) {
                m_tooltip->SetBuilding(m_buildings[i], button);
                return;
            }
        }
    }
    // No hit, or a closed panel, asks for a hide at the current time and clears the building.
    m_tooltip->RequestHide(m_menu.GetClock().Time);
    m_tooltip->ClearBuilding();
}

void BuildingChoicePanel::OnMouseLeave() {
    // A pinned tooltip stays up when the mouse leaves.
    if (m_tooltipPinned) return;
    m_tooltip->Hide();
}

// The mouse relay's callbacks pass on to OnMouseMove and OnMouseLeave.
void BuildingChoicePanel::Move(vux::MouseInput& /*input*/, const vux::MouseOverInfo& info) {
    OnMouseMove(vux::MousePoint{info.X, info.Y});
}

void BuildingChoicePanel::Leave(vux::MouseInput& /*input*/) { OnMouseLeave(); }

// Any balance change rebuilds an open panel, so its buttons are laid out again from the game's
// current state.
void BuildingChoicePanel::BalanceChanged(CityCore::BankAccount* /*account*/, CityCore::BalanceChange /*change*/) {
    if (IsOpen()) Rebuild();
}

void BuildingChoicePanel::LicenseSpent(CityCore::BuildLicense* license) {
    // Rebuilds only when the last license is spent: going from 1 to 0 rebuilds, going from 3 to 2
    // does not.
    if (IsOpen() && license->GetAvailable() == 0) Rebuild();
}

void BuildingChoicePanel::LicenseReturned(CityCore::BuildLicense* license) {
    // Rebuilds only when a return brings the count up from none to one.
    if (IsOpen() && license->GetAvailable() == 1) Rebuild();
}

} // namespace Tidewell
