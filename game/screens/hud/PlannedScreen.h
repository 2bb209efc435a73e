#pragma once
// Tidewell::PlannedScreen: the queue of the heroine's planned tasks, a panel of the head-up display: one animated
// button per task in queue order, their tooltip, the scroll to a task's site and the cancel of a task.

#include <vector>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "game/screens/hud/CityUISubScreen.h"
#include "game/screens/hud/planned/PlannedButton.h"
#include "game/screens/hud/planned/PlannedButtonSettings.h"
#include "game/screens/hud/planned/PlannedTaskTooltip.h"
#include "model/work/PlayActor.h"

namespace vux {
class TImage;
class TObjectList;
} // namespace vux

namespace Tidewell {

class CityScreen;
class PlannedScreen;

class PlannedScreenEventSink {
public:
    virtual ~PlannedScreenEventSink() = default;
    // After the map began to scroll to the task's site.
    virtual void OnPlannedTaskClicked(PlannedScreen* /*screen*/, CityCore::PlayTask* /*task*/) {}
};

class PlannedScreen : public CityUISubScreen,
                      public CityCore::PlayActorEventSink,
                      public PlannedButtonEventSink,
                      public vux::EventSourceT<PlannedScreenEventSink> {
public:
    // The strip's tray, drawn below the buttons.
    vux::TImage& GetSlotBottom() const { return *m_slotBottom; }
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/PlannedTasks";
    // While the tutorial runs a clicked task's site comes to lie this far left of the view's centre.
    static constexpr float kTutorialScrollShift = 100.0f;

    // Raises the not-found error without "SlotBottom", "SlotTop" or the tooltip's panels.
    PlannedScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress);
    ~PlannedScreen() override;

    void Update() override;
    void Draw() override;
    // The first button under the mouse shows its task's tooltip.
    void Move(vux::MouseInput& input, const vux::MouseOverInfo& info) override;

    void TasksReloaded(CityCore::PlayActor* actor) override;
    void QueueFull(CityCore::PlayActor* actor) override;
    void TaskAdded(CityCore::PlayActor* actor, int index) override;
    void TaskRemoved(CityCore::PlayActor* actor, vux::RefCounterPtr<CityCore::PlayTask> task) override;
    void TaskMoved(CityCore::PlayActor* actor, int index) override;
    void ColorChoiceOverdue(CityCore::PlayActor* actor, CityCore::PlayTask* task) override;

    void OnPlannedButtonClicked(PlannedButton* button) override;
    void OnPlannedButtonCancel(PlannedButton* button) override;

    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    const PlannedButtonSettings& GetSettings() const { return m_settings; }
    vux::TObjectList& GetSamples() const { return *m_samples; }
    // Drawing order: leaving buttons stand first.
    const std::vector<vux::RefCounterPtr<PlannedButton>>& GetButtons() const { return m_buttons; }
    PlannedTaskTooltip& GetTooltip() const { return *m_tooltip; }
    bool IsTooManyTasksHintPending() const { return m_tooManyTasksHintPending; }
    // The first button in drawing order that hits the window point, or null.
    PlannedButton* FindButtonAt(const vux::MousePoint& point) const;

protected:
    void OnDeactivated() override;

private:
    void BuildStrip();
    void AddButton(const vux::RefCounterPtr<CityCore::PlayTask>& task, int index);
    std::vector<vux::RefCounterPtr<PlannedButton>>::iterator FindButton(const CityCore::PlayTask* task);
    void ScrollToTask(const CityCore::PlayTask& task, bool tutorialShift);
    CityCore::PlayActor& GetActor() const;

    vux::RefCounterPtr<CityScreen> m_cityScreen;
    PlannedButtonSettings m_settings;
    vux::RefCounterPtr<vux::TObjectList> m_samples;
    vux::RefCounterPtr<vux::TImage> m_slotBottom;
    vux::RefCounterPtr<vux::TImage> m_slotTop;
    std::vector<vux::RefCounterPtr<PlannedButton>> m_buttons;
    vux::RefCounterPtr<PlannedTaskTooltip> m_tooltip;
    bool m_tooManyTasksHintPending = true;
};

} // namespace Tidewell
