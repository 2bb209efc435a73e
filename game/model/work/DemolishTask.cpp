// The demolition task: charging, pulling the building down, cancel restoring a replaced request
#include "model/work/DemolishTask.h"

#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/city/CityModel.h"
#include "model/level/BuildLicense.h"

namespace CityCore {

// The task never reads the replaced kind and overdue itself. PlayActor::CancelTask uses them to
// put the building's service request back.
DemolishTask::DemolishTask(LevelContext* city, const vux::RefCounterPtr<Building>& building,
                           ClickManagementKind replacedKind, float replacedOverdue)
    : PlayTask(city), m_building(building), m_replacedKind(replacedKind), m_replacedOverdue(replacedOverdue) {
    Charge(m_building->GetInfo()->demolish.DemolishCost, &m_building->GetWorkSite());
}

DemolishTask::DemolishTask(LevelContext* city, TaskLoadTag) : PlayTask(city) {}

// Returns true once the building is gone.
bool DemolishTask::Update(ActorGirl& girl, float dt) {
    // Taken out of the city another way: nothing to pull down and no permit to
    // give back, only the price.
    if (!IsInCity(*m_building)) {
        // The full price is given back, even though the character may already have walked toward
        // the building.
        Refund(m_building->GetInfo()->demolish.DemolishCost);
        return true;
    }
    if (!girl.MoveToAndAct(m_building.Get(), m_building->GetDemolishPosition(), StateDemolish, dt)) return false;
    m_building->GetDemolishState().Update(dt);
    // The progress is kept in the building's demolish state, not in the task. That is why
    // GetProgress reads it there and why a save keeps it with the building.
    if (m_building->GetDemolishState().DemolishProgress < 1.0f) return false;
    m_city->GetCityModel()->RemoveBuilding(m_building.Get());
    // The permit is returned only when this task removed the building itself. The early exit above
    // does not return it.
    m_city->GetBuildLicense()->Return();
    return true;
}

// Every cancel is accepted, forced or not, with the whole cost given back whatever the progress.
// PlayActor refuses to cancel tasks that are already under way.
bool DemolishTask::Cancel(bool /*forced*/) {
    Refund(m_building->GetInfo()->demolish.DemolishCost);
    return true;
}

float DemolishTask::GetProgress() const {
    return m_building ? ClampProgress(m_building->GetDemolishState().DemolishProgress) : 0.0f;
}

WorkSite* DemolishTask::GetWorkSite() const { return m_building ? &m_building->GetWorkSite() : nullptr; }

void DemolishTask::SaveValues(vux::XmlNode& node) {
    SaveBuilding(node, L"Building", m_building.Get());
    vux::WriteXmlValue<int>(node, L"ReplacedClickManagement", m_replacedKind);
    WriteSavedFloat(node, L"ReplacedOverdue", m_replacedOverdue);
}

void DemolishTask::LoadValues(vux::XmlNode& node) {
    vux::RefCounterPtr<Building> building = LoadRequiredBuilding(node, L"Building");
    const int kind = vux::ReadRequiredXmlValue<int>(node, L"ReplacedClickManagement");
    // A kind outside ClickNone to ClickRepair is reported as a missing child, so it is never cast
    // to an enum value that does not exist.
    if (kind < ClickNone || kind > ClickRepair) node.RaiseMissingChild(L"ReplacedClickManagement");
    const float overdue = ReadRequiredFiniteFloat(node, L"ReplacedOverdue");
    // Members are assigned only after every value has been read.
    m_building = building;
    m_replacedKind = static_cast<ClickManagementKind>(kind);
    m_replacedOverdue = overdue;
}

} // namespace CityCore
