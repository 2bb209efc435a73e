#pragma once
// Tidewell::PlannedTaskTooltip: the tooltip of a planned-task button: the building's name with its colour, or the cost
// of a service request, which turns into the overdue cost while it shows.

#include <array>
#include <string>

#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "model/work/PlayTask.h"

namespace vux {
class Screen;
class SettingsNode;
class TImage;
class TPanel;
class TText;
} // namespace vux

namespace Tidewell {

class PlannedTaskTooltip : public virtual vux::RefCounter {
public:
    static constexpr const wchar_t* kBuildPanelPath = L"Tooltip/TPanel/BuildTaskTooltip";
    static constexpr const wchar_t* kClickPanelPath = L"Tooltip/TPanel/ClickManagementTaskTooltip";
    static constexpr const wchar_t* kCostTextId = L"Screens/Interface/Screens/PlannedTasks/Tooltip/ClickManagementCost";
    static constexpr int kColorCount = 5;

    // Both panels from the strip's layout node; a missing node, "Message" or colour picture raises an error.
    PlannedTaskTooltip(vux::Screen& owner, const vux::SettingsNode& layoutNode);
    ~PlannedTaskTooltip() override;

    // The same task keeps its place; a task without content hides the tooltip.
    void ShowFor(const vux::RefCounterPtr<CityCore::PlayTask>& task, vux::Vec2F offset);
    void Hide();
    // Hides once the task is done; rewrites the cost of a service request.
    void Update();
    void Draw();

    const vux::RefCounterPtr<CityCore::PlayTask>& GetTask() const { return m_task; }
    vux::TPanel* GetCurrentPanel() const { return m_current; }
    vux::TImage* GetColorPicture() const { return m_colorPicture; }
    vux::TPanel& GetBuildPanel() const { return *m_buildPanel; }
    vux::TPanel& GetClickPanel() const { return *m_clickPanel; }
    std::wstring GetMessage() const;

private:
    // False when the task has no tooltip.
    bool ChooseContent();
    void WriteCost();

    vux::RefCounterPtr<vux::TPanel> m_buildPanel;
    vux::RefCounterPtr<vux::TText> m_buildMessage;
    std::array<vux::RefCounterPtr<vux::TImage>, kColorCount> m_colors;
    vux::RefCounterPtr<vux::TPanel> m_clickPanel;
    vux::RefCounterPtr<vux::TText> m_clickMessage;
    vux::Vec2F m_base;
    vux::TPanel* m_current = nullptr;
    vux::TImage* m_colorPicture = nullptr;
    vux::RefCounterPtr<CityCore::PlayTask> m_task;
    std::wstring m_costTemplate;
};

} // namespace Tidewell
