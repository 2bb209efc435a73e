// The paint task: charging a repainting, painting the building, progress and persistence
#include "model/work/PaintTask.h"

#include "model/base/EnumNames.h"
#include "model/base/GlobalBalanceTracker.h"
#include "model/base/SavedValues.h"

namespace CityCore {

PaintTask::PaintTask(LevelContext* city, const vux::RefCounterPtr<Building>& building, BuildingColor color)
    : PlayTask(city), m_building(building), m_color(color) {
    // Only a repainting is charged, so a first colouring adds nothing to the balance.
    if (IsRepainting()) Charge(m_building->GetInfo()->paint.PaintCost, &m_building->GetWorkSite());
}

PaintTask::PaintTask(LevelContext* city, TaskLoadTag) : PlayTask(city) {}

// For example, a fully built, paintable building still at ColorNone gives false. The same building
// already painted, or any building whose type cannot be painted, gives true. A building that is
// not fully built always gives false.
bool PaintTask::IsRepainting() const {
    return m_building->IsFullyBuilt() &&
           (!m_building->GetInfo()->paint.PaintPossible || m_building->GetPaintState().Color != ColorNone);
}

bool PaintTask::Update(ActorGirl& girl, float dt) {
    if (!girl.MoveToAndAct(m_building.Get(), m_building->GetPaintPosition(), StatePaint, dt)) return false;
    BuildingPaintState& paint = m_building->GetPaintState();
    // When another colour was in progress on the building, its progress is thrown away and
    // painting starts again from zero.
    if (paint.ColorInProgress != m_color) {
        paint.ColorInProgress = m_color;
        paint.PaintProgress = 0.0f;
    }
    // This flag keeps GetProgress at zero until this task has acted at least once, so it does not
    // show paint progress that another task left on the building.
    m_started = true;
    paint.Advance(dt, Now());
    if (paint.PaintProgress < 1.0f) return false;
    GlobalBalanceTracker::Get().CountPainting(paint.Color);
    return true;
}

bool PaintTask::Cancel(bool /*forced*/) {
    // When Cancel returns false, PlayActor::CancelTask keeps the task queued.
    if (!IsRepainting()) return false;
    Refund(m_building->GetInfo()->paint.PaintCost);
    return true;
}

float PaintTask::GetProgress() const {
    return m_started ? ClampProgress(m_building->GetPaintState().PaintProgress) : 0.0f;
}

WorkSite* PaintTask::GetWorkSite() const { return m_building ? &m_building->GetWorkSite() : nullptr; }

void PaintTask::SaveValues(vux::XmlNode& node) {
    SaveBuilding(node, L"Building", m_building.Get());
    WriteColor(node, L"Color", m_color);
}

void PaintTask::LoadValues(vux::XmlNode& node) {
    vux::RefCounterPtr<Building> building = LoadRequiredBuilding(node, L"Building");
    const BuildingColor color = ReadRequiredColor(node, L"Color");
    if (color == ColorNone) node.RaiseMissingChild(L"Color");
    m_building = building;
    m_color = color;
    // A loaded task shows zero progress until its first frame of acting, even if the building
    // holds partial paint progress.
    m_started = false;
}

} // namespace CityCore
