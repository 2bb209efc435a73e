// Tidewell::PlannedTaskTooltip: the tooltip of a planned-task button.
#include "game/screens/hud/planned/PlannedTaskTooltip.h"

#include "core/Conversions.h"
#include "core/SettingsNode.h"
#include "core/TextTable.h"
#include "display/graphics/Text.h"
#include "model/base/EnumNames.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingStates.h"
#include "model/work/BuildTask.h"
#include "model/work/DemolishTask.h"
#include "model/work/PaintTask.h"
#include "model/work/UpgradeTask.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// The panel's node is looked up by path under the layout node. A missing node raises the
// missing-child error before any panel is made.
vux::RefCounterPtr<vux::TPanel> LoadPanel(vux::Screen& owner, const vux::SettingsNode& layoutNode,
                                          const std::wstring& path) {
    vux::RefCounterPtr<vux::SettingsNode> node;
    if (!layoutNode.GetChild(path, true, node)) layoutNode.RaiseMissingChild(path);
    return vux::RefCounterPtr<vux::TPanel>(new vux::TPanel(&owner, node.Get()));
}

void SetMessage(vux::TText& text, const std::wstring& message) {
    text.SetKeepText(true);
    text.GetText()->SetText(message);
}

} // namespace

// The colour pictures are found by ColorToName of indices 0 to 4 and hidden; they are drawn only
// as the chosen m_colorPicture. The build panel's position becomes the base for both panels, and
// both panels start hidden.
PlannedTaskTooltip::PlannedTaskTooltip(vux::Screen& owner, const vux::SettingsNode& layoutNode) {
    m_buildPanel = LoadPanel(owner, layoutNode, kBuildPanelPath);
    m_buildMessage = vux::RequireTObject<vux::TText>(m_buildPanel->GetChildList(), L"Message");
    for (std::size_t color = 0; color < m_colors.size(); ++color) {
        m_colors[color] = vux::RequireTObject<vux::TImage>(m_buildPanel->GetChildList(),
                                                           CityCore::ColorToName(static_cast<int>(color)));
        m_colors[color]->SetEnabled(false);
    }
    m_clickPanel = LoadPanel(owner, layoutNode, kClickPanelPath);
    m_clickMessage = vux::RequireTObject<vux::TText>(m_clickPanel->GetChildList(), L"Message");
    m_base = m_buildPanel->GetPlacement().Position;
    m_buildPanel->SetEnabled(false);
    m_clickPanel->SetEnabled(false);
}

PlannedTaskTooltip::~PlannedTaskTooltip() = default;

// A non-null task that is already shown returns at once, keeping its old place even when the
// offset differs. When the task has no content, the second Hide clears m_task, so a later call
// with the same task tries again.
void PlannedTaskTooltip::ShowFor(const vux::RefCounterPtr<CityCore::PlayTask>& task, vux::Vec2F offset) {
    if (task && task == m_task) return;
    Hide();
    m_task = task;
    if (!m_task || !ChooseContent()) {
        Hide();
        return;
    }
    m_current->SetEnabled(true);
    m_current->GetPlacement().Position = vux::Vec2F{m_base.x + offset.x, m_base.y + offset.y};
}

bool PlannedTaskTooltip::ChooseContent() {
    // A click request wins over the task's type, and a management of ClickNone means no tooltip.
    // The cost template is fetched on each choice.
    if (const CityCore::BuildingClickState* request = m_task->GetClickRequest()) {
        if (request->Management == CityCore::ClickNone) return false;
        m_costTemplate = vux::GetProjectText(kCostTextId);
        m_current = m_clickPanel.Get();
        WriteCost();
        return true;
    }
    // Colours outside 0 to kColorCount - 1 get no picture.
    const auto colorPicture = [this](int color) -> vux::TImage* {
        return color >= 0 && color < kColorCount ? m_colors[static_cast<std::size_t>(color)].Get() : nullptr;
    };
    // Set before the type checks. If none of them yields content, ShowFor's Hide disables and
    // clears it.
    m_current = m_buildPanel.Get();
    if (const auto* build = dynamic_cast<const CityCore::BuildTask*>(m_task.Get())) {
        if (!build->GetBuilding()) return false;
        SetMessage(*m_buildMessage, build->GetBuilding()->GetDisplayName());
        m_colorPicture = colorPicture(build->GetBuilding()->GetPaintState().Color);
        return true;
    }
    if (const auto* paint = dynamic_cast<const CityCore::PaintTask*>(m_task.Get())) {
        if (!paint->GetBuilding() || paint->GetColor() == CityCore::ColorNone) return false;
        SetMessage(*m_buildMessage, paint->GetBuilding()->GetDisplayName());
        m_colorPicture = colorPicture(paint->GetColor());
        return true;
    }
    // Demolish and upgrade tasks show no colour, since Hide has already cleared m_colorPicture.
    if (const auto* demolish = dynamic_cast<const CityCore::DemolishTask*>(m_task.Get())) {
        if (!demolish->GetBuilding()) return false;
        SetMessage(*m_buildMessage, demolish->GetBuilding()->GetDisplayName());
        return true;
    }
    if (const auto* upgrade = dynamic_cast<const CityCore::UpgradeTask*>(m_task.Get())) {
        // The old building is named when there is one, else the new one.
        const auto& building = upgrade->GetOldBuilding() ? upgrade->GetOldBuilding() : upgrade->GetNewBuilding();
        if (!building) return false;
        SetMessage(*m_buildMessage, building->GetDisplayName());
        return true;
    }
    return false;
}

// Each "{money}" in the template becomes the formatted cost. The text is rewritten only when it
// differs, so an unchanged cost leaves the message untouched from frame to frame.
void PlannedTaskTooltip::WriteCost() {
    const CityCore::BuildingClickState* request = m_task ? m_task->GetClickRequest() : nullptr;
    if (request == nullptr) return;
    std::wstring text = m_costTemplate;
    vux::ReplaceAllWide(text, L"{money}", vux::FormatMoney(request->GetCost(), false));
    if (m_clickMessage->GetText()->GetText() != text) SetMessage(*m_clickMessage, text);
}

void PlannedTaskTooltip::Hide() {
    m_task = nullptr;
    if (m_current) m_current->SetEnabled(false);
    m_current = nullptr;
    m_colorPicture = nullptr;
}

void PlannedTaskTooltip::Update() {
    if (!m_task) return;
    // A task at full progress hides its tooltip. A click request's cost is rewritten every frame,
    // so a changing cost shows at once.
    if (m_task->GetProgress() >= 1.0f) {
        Hide();
        return;
    }
    if (m_task->GetClickRequest() != nullptr) WriteCost();
    if (m_current) m_current->Update();
}

void PlannedTaskTooltip::Draw() {
    if (m_current == nullptr || !m_current->IsEnabled()) return;
    m_current->Draw();
    // Drawn after the panel, so it sits over it.
    if (m_colorPicture != nullptr) {
        // The picture stands in the panel: it follows the panel's place.
        m_colorPicture->Draw();
    }
}

// Empty when no panel shows.
std::wstring PlannedTaskTooltip::GetMessage() const {
    if (m_current == m_clickPanel.Get()) return m_clickMessage->GetText()->GetText();
    if (m_current == m_buildPanel.Get()) return m_buildMessage->GetText()->GetText();
    return std::wstring();
}

} // namespace Tidewell
