#pragma once
// The overlays of the heroine's work on a building: Tidewell::BuildingPlannedTaskDrawer, the marks of a task waiting
// in her queue, and Tidewell::BuildingSelectColorDrawer, the five colour buttons of a building waiting to be painted.

#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "model/work/PlayActor.h"
#include "model/work/PlayTask.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TSpriteAni.h"

namespace Tidewell {

class BuildingPlannedTaskDrawer : public BuildingExtraDrawer, public CityCore::PlayActorEventSink {
public:
    // "PlannedCheckMark" is required; "Planned" + the task's kind name and "Planned" + kind + "_Disappear" are
    // optional. All at the building's site. Listens to the heroine's queue.
    BuildingPlannedTaskDrawer(BuildingDrawer* buildingDrawer, CityCore::PlayTask* task);
    ~BuildingPlannedTaskDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::BuildingOverlays; }
    BuildingExtraKind GetKind() override { return BuildingExtraKind::PlannedTask; }
    // The marks while the task waits its turn (it can start and no earlier task for the building waits); the
    // disappear animation once it has started. Finished when that has played, or at once without a kind picture.
    void Update(bool& finished) override;
    void Draw(bool plain) override;

    // Its task leaving the queue ends the overlay.
    void TaskRemoved(CityCore::PlayActor* actor, vux::RefCounterPtr<CityCore::PlayTask> task) override;

    CityCore::PlayTask& GetTask() const { return *m_task; }
    vux::TImage* GetKindImage() const { return m_kindImage.Get(); }
    vux::TSpriteAni* GetCheckMark() const { return m_checkMark.Get(); }
    vux::TSpriteAni* GetDisappear() const { return m_disappear.Get(); }
    // Whether an earlier unstarted task of the queue works at this building.
    bool IsEarlierTaskWaiting() const;

private:
    vux::RefCounterPtr<CityCore::PlayActor> m_actor;
    vux::RefCounterPtr<CityCore::PlayTask> m_task;
    vux::RefCounterPtr<vux::TImage> m_kindImage;
    vux::RefCounterPtr<vux::TSpriteAni> m_checkMark;
    vux::RefCounterPtr<vux::TSpriteAni> m_disappear;
};

class BuildingSelectColorDrawer : public BuildingExtraDrawer, public vux::TButtonEventSink {
public:
    // Paint colours 0 to 4 and their buttons.
    static constexpr const wchar_t* kColorButtons[] = {L"Purple", L"Red", L"Yellow", L"Green", L"Blue"};

    // The five buttons (each required) at the building's site, when the building can be painted, has no colour,
    // waits for one and is not an upgrade; otherwise none.
    explicit BuildingSelectColorDrawer(BuildingDrawer* buildingDrawer);
    ~BuildingSelectColorDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::BuildingOverlays; }
    BuildingExtraKind GetKind() override { return BuildingExtraKind::SelectColor; }
    // Steps the buttons, dropping each one whose grayed fade-out has ended; finished when none is left.
    void Update(bool& finished) override;
    void Draw(bool plain) override;

    // The colour of the clicked button is painted (an unknown name gives 1); every button turns grayed and fades.
    void Click(vux::TButton* button) override;

    const std::vector<vux::RefCounterPtr<vux::TButton>>& GetButtons() const { return m_buttons; }
    // The colour index of a button name; 1 for any other name.
    static int ColorOfButton(const std::wstring& name);

private:
    std::vector<vux::RefCounterPtr<vux::TButton>> m_buttons;
};

} // namespace Tidewell
