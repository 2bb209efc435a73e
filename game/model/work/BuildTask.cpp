// The build task: charging and taking a permit, construction, the first painting, cancel and saving
#include "model/work/BuildTask.h"

#include "model/base/EnumNames.h"
#include "model/base/GlobalBalanceTracker.h"
#include "model/base/SavedValues.h"
#include "model/city/CityModel.h"
#include "model/city/PlayTaskQueue.h"
#include "model/level/BuildLicense.h"

namespace CityCore {

// The building goes into the city model at once and is charged against its work site. The duration
// covers both building and painting and is used for progress. Spend is called only when a permit
// is available, and m_permitTaken records whether it succeeded.
BuildTask::BuildTask(LevelContext* city, const vux::RefCounterPtr<BuildingInfo>& type, IntPair cell) : PlayTask(city) {
    m_building = m_city->GetCityModel()->AddBuilding(type, cell);
    m_duration = type->build.BuildTime + type->paint.PaintTime;
    Charge(type->build.BuildingCost, &m_building->GetWorkSite());
    BuildLicense& license = *m_city->GetBuildLicense();
    m_permitTaken = license.GetAvailable() > 0 && license.Spend();
}

BuildTask::BuildTask(LevelContext* city, TaskLoadTag) : PlayTask(city) {}

std::wstring BuildTask::GetKindName() const {
    // Without a building the kind is reported as Lodging.
    switch (m_building ? m_building->GetCategory() : CategoryLodging) {
    case CategoryRecreation:
        return L"Recreation";
    case CategoryLeisure:
        return L"Leisure";
    default:
        return L"Lodging";
    }
}

bool BuildTask::CanStart() const { return !IsClockStopped(); }

// Because && short-circuits, painting runs only once construction returns true. Construction then
// returns true straight away on every later frame.
bool BuildTask::Update(ActorGirl& girl, float dt) { return UpdateConstruction(girl, dt) && UpdatePainting(girl, dt); }

bool BuildTask::UpdateConstruction(ActorGirl& girl, float dt) {
    // While the clock is stopped she is set idle, which may start a whirl, and no progress is
    // made.
    if (IsClockStopped()) {
        girl.SetAction(StateIdle);
        return false;
    }
    BuildingBuildState& build = m_building->GetBuildState();
    if (build.BuildProgress >= 1.0f) return true;
    if (!girl.MoveToAndAct(m_building.Get(), m_building->GetBuildPosition(), StateBuild, dt)) return false;
    // Only frames spent working at the site count. With a build time of 30 and a paint time of 10,
    // finishing construction shows a progress of 0.75.
    m_passedTime += dt;
    build.Advance(dt, Now());
    return build.BuildProgress >= 1.0f;
}

bool BuildTask::UpdatePainting(ActorGirl& girl, float dt) {
    if (IsClockStopped()) {
        girl.SetAction(StateIdle);
        return false;
    }
    BuildingPaintState& paint = m_building->GetPaintState();
    // The task ends here when painting is impossible, Color is not ColorNone, or the paint
    // progress is complete.
    if (!m_building->GetInfo()->paint.PaintPossible || paint.Color != ColorNone || paint.PaintProgress >= 1.0f)
        return true;
    // The wait is counted while no colour is chosen. Once it exceeds the queue's reminder interval
    // and the queue's timer is not above 0, the timer restarts and the overdue event fires, so
    // reminders are spaced out.
    if (paint.IsWaitingForColor()) {
        m_colorWait += dt;
        if (PlayTaskQueue* queue = m_city->GetTaskQueue()) {
            if (queue->GetColorReminderInterval() < m_colorWait && !(queue->GetColorReminderTimer() > 0.0f)) {
                queue->SetColorReminderTimer(queue->GetColorReminderInterval());
                queue->FireColorChoiceOverdue(this);
            }
        }
        girl.SetAction(StateIdle);
        return false;
    }
    if (!girl.MoveToAndAct(m_building.Get(), m_building->GetPaintPosition(), StatePaint, dt)) return false;
    m_passedTime += dt;
    paint.Advance(dt, Now());
    if (paint.PaintProgress < 1.0f) return false;
    // This is counted once, because on later frames the progress check above returns first.
    GlobalBalanceTracker::Get().CountPainting(paint.Color);
    return true;
}

// The flag is ignored and the call always succeeds. The full cost is refunded whatever the
// progress.
bool BuildTask::Cancel(bool /*forced*/) {
    Refund(m_building->GetInfo()->build.BuildingCost);
    // Only a permit this order took goes back: an order placed with none left
    // must not create one.
    if (m_permitTaken) m_city->GetBuildLicense()->Return();
    m_city->GetCityModel()->RemoveBuilding(m_building.Get());
    return true;
}

// A zero duration gives 0 rather than a division by zero.
float BuildTask::GetProgress() const { return m_duration > 0.0f ? ClampProgress(m_passedTime / m_duration) : 0.0f; }

WorkSite* BuildTask::GetWorkSite() const { return m_building ? &m_building->GetWorkSite() : nullptr; }

void BuildTask::SaveValues(vux::XmlNode& node) {
    SaveBuilding(node, L"Building", m_building.Get());
    WriteSavedFloat(node, L"PassedTime", m_passedTime);
    // The permit flag is saved so that a loaded task returns a permit on cancel only when it took
    // one.
    WriteSavedBool(node, L"PermitTaken", m_permitTaken);
}

void BuildTask::LoadValues(vux::XmlNode& node) {
    m_building = LoadRequiredBuilding(node, L"Building");
    m_passedTime = ReadRequiredFiniteFloat(node, L"PassedTime");
    const BuildingInfo& type = *m_building->GetInfo();
    // The duration is recomputed from the type rather than saved. The colour wait restarts at 0,
    // so reminder timing starts afresh after a load.
    m_duration = type.build.BuildTime + type.paint.PaintTime;
    m_colorWait = 0.0f;
    // Saves from before the flag took a permit with every order they could.
    m_permitTaken = ReadOptionalBool(node, L"PermitTaken", true);
}

} // namespace CityCore
