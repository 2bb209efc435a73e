// The service task: walking to the building, serving the request, progress and persistence
#include "model/work/ClickManagementTask.h"

#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"

namespace CityCore {

// Constructing the task places the request on the building's click state.
ClickManagementTask::ClickManagementTask(LevelContext* city, const vux::RefCounterPtr<Building>& building,
                                         ClickManagementKind kind)
    : PlayTask(city), m_building(building), m_kind(kind) {
    m_building->GetClickState().Request(kind);
}

ClickManagementTask::ClickManagementTask(LevelContext* city, TaskLoadTag) : PlayTask(city) {}

std::wstring ClickManagementTask::GetKindName() const {
    switch (m_kind) {
    case ClickDeliver:
        return L"Deliver";
    case ClickRepair:
        return L"Repair";
    default:
        return L"Clean";
    }
}

// The task can start only after the request's ManagementStarted flag is set.
bool ClickManagementTask::CanStart() const { return m_building->GetClickState().ManagementStarted; }

bool ClickManagementTask::Update(ActorGirl& girl, float dt) {
    BuildingClickState& click = m_building->GetClickState();
    // The action comes from the building's current Management, and anything other than deliver or
    // repair is treated as cleaning. The walk target comes from m_kind.
    ActorState action = StateClean;
    if (click.Management == ClickDeliver)
        action = StateDeliver;
    else if (click.Management == ClickRepair)
        action = StateRepair;
    if (!girl.MoveToAndAct(m_building.Get(), m_building->GetClickPosition(m_kind), action, dt)) return false;
    // The service advances only while she stands at the target in the action, and it ends when
    // ManageProgress reaches 1.
    click.Advance(dt, Now());
    return click.ManageProgress >= 1.0f;
}

bool ClickManagementTask::Cancel(bool forced) {
    // A non-forced cancel is always refused, which matches IsCancellable returning false.
    if (!forced) return false;
    BuildingClickState& click = m_building->GetClickState();
    // A started service is refunded and closed with progress 1. An unstarted request with progress
    // 0 is withdrawn and its overdue progress reset. Any other state is left as it is, and true is
    // still returned.
    if (click.ManagementStarted) {
        // Paid: give the money back and end the service, so the building can
        // be asked and served again.
        Refund(click.GetCost());
        click.ManagementStarted = false;
        click.ManageProgress = 1.0f;
        click.SetManagement(ClickNone, 0.0f);
    } else if (click.ManageProgress == 0.0f) {
        click.OverdueProgress = 0.0f;
        click.ManageProgress = 0.0f;
        click.SetManagement(ClickNone, 0.0f);
    }
    return true;
}

float ClickManagementTask::GetProgress() const {
    return m_building ? ClampProgress(m_building->GetClickState().ManageProgress) : 0.0f;
}

WorkSite* ClickManagementTask::GetWorkSite() const { return m_building ? &m_building->GetWorkSite() : nullptr; }

// Exposes the building's click state, or null when there is no building.
BuildingClickState* ClickManagementTask::GetClickRequest() const {
    return m_building ? &m_building->GetClickState() : nullptr;
}

void ClickManagementTask::SaveValues(vux::XmlNode& node) {
    SaveBuilding(node, L"Building", m_building.Get());
    // The "Managment" key is written and read with this exact spelling, so both sides must stay
    // matched for existing saves to load.
    WriteServiceKind(node, L"Managment", m_kind);
}

void ClickManagementTask::LoadValues(vux::XmlNode& node) {
    vux::RefCounterPtr<Building> building = LoadRequiredBuilding(node, L"Building");
    const ClickManagementKind kind = ReadRequiredServiceKind(node, L"Managment");
    // A saved kind of ClickNone is rejected through RaiseMissingChild. The fields are assigned
    // only after both reads and this check.
    if (kind == ClickNone) node.RaiseMissingChild(L"Managment");
    m_kind = kind;
    m_building = building;
}

} // namespace CityCore
