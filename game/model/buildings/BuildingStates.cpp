// A building's construction, demolition, aging, painting and service states, and their persistence
#include "model/buildings/BuildingStates.h"

#include <algorithm>

#include "core/XmlNode.h"
#include "core/XmlValue.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/buildings/Building.h"

namespace CityCore {

// Each call adds dt divided by the type's BuildTime. For example, with BuildTime 10 a step of dt
// 0.5 adds 0.05. SetProgress then clamps the value and fires the events.
void BuildingBuildState::Advance(float dt, const CityTime& time) {
    SetProgress(BuildProgress + dt / m_building->GetInfo()->build.BuildTime, time);
}

// Once progress reaches 1, later calls return here, so StartBuild, BuiltUnpainted and Built each
// fire at most once. The working flag is captured before any change so that WorkingChanged reports
// only a real flip.
void BuildingBuildState::SetProgress(float value, const CityTime& time) {
    if (BuildProgress >= 1.0f) return;
    Building& building = *m_building;
    const bool wasWorking = building.IsWorking();
    const float old = BuildProgress;
    BuildProgress = std::clamp(value, 0.0f, 1.0f);
    // This fires only on the step that leaves zero, such as 0 → 0.05. A later step from 0.05 to
    // 0.1 fires nothing.
    if (old == 0.0f && BuildProgress > 0.0f) building.Fire(&BuildingEventSink::StartBuild);
    if (BuildProgress >= 1.0f) building.Fire(&BuildingEventSink::BuiltUnpainted);
    // Built also needs enough paint. If construction ends before that, the paint state's
    // SetProgress sets the build time and fires Built when painting makes the building ready.
    if (BuildProgress >= 1.0f && building.IsPaintedEnough()) {
        building.SetBuildTime(time);
        building.Fire(&BuildingEventSink::Built);
    }
    // This comes after the construction events and compares against the value captured on entry.
    if (building.IsWorking() != wasWorking) building.Fire(&BuildingEventSink::WorkingChanged);
}

void BuildingBuildState::Save(vux::XmlNode& node) {
    WriteSavedBool(node, L"IsUpgrade", IsUpgrade);
    WriteSavedFloat(node, L"BuildProgress", BuildProgress);
    WriteCityTime(node, L"BuildStartTime", BuildStartTime);
}

// Reads the keys Save writes, all of them required. Progress is taken as stored, without clamping.
void BuildingBuildState::Load(vux::XmlNode& node) {
    IsUpgrade = ReadRequiredBool(node, L"IsUpgrade");
    BuildProgress = ReadRequiredFiniteFloat(node, L"BuildProgress");
    ReadRequiredCityTime(node, L"BuildStartTime", BuildStartTime);
}

// Progress grows by dt over the type's DemolishTime, clamped to [0, 1], and stops once at 1.
// Unlike construction, WorkingChanged is fired here before StartDemolishing.
void BuildingDemolishState::Update(float dt) {
    if (DemolishProgress >= 1.0f) return;
    Building& building = *m_building;
    const float old = DemolishProgress;
    const bool wasWorking = building.IsWorking();
    DemolishProgress = std::clamp(DemolishProgress + dt / building.GetInfo()->demolish.DemolishTime, 0.0f, 1.0f);
    if (building.IsWorking() != wasWorking) building.Fire(&BuildingEventSink::WorkingChanged);
    if (old == 0.0f && DemolishProgress > 0.0f) building.Fire(&BuildingEventSink::StartDemolishing);
}

void BuildingDemolishState::Save(vux::XmlNode& node) { WriteSavedFloat(node, L"DemolishProgress", DemolishProgress); }

void BuildingDemolishState::Load(vux::XmlNode& node) {
    DemolishProgress = ReadRequiredFiniteFloat(node, L"DemolishProgress");
}

// Countdown is StartAging + AgingPeriod - levelNumber, floored at 0. For example, with StartAging
// 5 and AgingPeriod 3, level 6 gives 2 and level 8 or more gives 0, which makes IsExpired true. A
// level below StartAging, or a type that cannot age, clears both fields.
void BuildingAgingState::Update(int levelNumber) {
    Building& building = *m_building;
    const BuildingAgingInfo& aging = building.GetInfo()->aging;
    const bool wasWorking = building.IsWorking();
    const bool oldStarted = Started;
    const int oldCountdown = Countdown;
    if (aging.AgingPossible && levelNumber >= aging.StartAging) {
        Started = true;
        Countdown = std::max(0, aging.StartAging + aging.AgingPeriod - levelNumber);
    } else {
        Started = false;
        Countdown = 0;
    }
    // On the first start AgingStarted fires before AgingChanged. WorkingChanged fires last.
    if (Started && !oldStarted) building.Fire(&BuildingEventSink::AgingStarted);
    if (Started != oldStarted || Countdown != oldCountdown) building.Fire(&BuildingEventSink::AgingChanged);
    if (building.IsWorking() != wasWorking) building.Fire(&BuildingEventSink::WorkingChanged);
}

void BuildingAgingState::Save(vux::XmlNode& node) {
    WriteSavedBool(node, L"Started", Started);
    vux::WriteXmlValue<int>(node, L"Countdown", Countdown);
}

void BuildingAgingState::Load(vux::XmlNode& node) {
    Started = ReadRequiredBool(node, L"Started");
    Countdown = vux::ReadRequiredXmlValue<int>(node, L"Countdown");
}

// An upgrade never waits for a colour; its colour is applied through PaintAtOnce.
bool BuildingPaintState::IsWaitingForColor() const {
    return m_building->GetInfo()->paint.PaintPossible && Color == ColorNone && SelectColorWaiting &&
           !m_building->GetBuildState().IsUpgrade;
}

// Color keeps the current colour until SetProgress finishes the new painting. Clearing
// SelectColorWaiting makes IsWaitingForColor false from now on.
void BuildingPaintState::ChooseColor(BuildingColor color) {
    ColorInProgress = color;
    PaintProgress = 0.0f;
    SelectColorWaiting = false;
}

// The min makes the last step land exactly on 1, which SetProgress treats as finished.
void BuildingPaintState::Advance(float dt, const CityTime& time) {
    SetProgress(std::min(PaintProgress + dt / m_building->GetInfo()->paint.PaintTime, 1.0f), time);
}

// Progress is reset first because SetProgress returns at once when an earlier painting already
// reached 1.
void BuildingPaintState::PaintAtOnce(BuildingColor color, const CityTime& time) {
    ColorInProgress = color;
    PaintProgress = 0.0f;
    SetProgress(1.0f, time);
}

// The value is not clamped here; only Advance caps it. wasReady is taken before the change so that
// Built fires only when this call makes the building ready.
void BuildingPaintState::SetProgress(float value, const CityTime& time) {
    if (PaintProgress >= 1.0f) return;
    Building& building = *m_building;
    const bool wasWorking = building.IsWorking();
    const bool wasReady = building.IsFullyBuilt() && building.IsPaintedEnough();
    SelectColorWaiting = false;
    PaintProgress = value;
    // At 1 the colour in progress becomes the building's colour, and Painted fires before any
    // Built.
    if (value >= 1.0f) {
        Color = ColorInProgress;
        ColorInProgress = ColorNone;
        PaintEndTime = time;
        building.Fire(&BuildingEventSink::Painted);
    }
    if (building.IsFullyBuilt() && building.IsPaintedEnough() && !wasReady) {
        building.SetBuildTime(time);
        building.Fire(&BuildingEventSink::Built);
    }
    if (building.IsWorking() != wasWorking) building.Fire(&BuildingEventSink::WorkingChanged);
}

void BuildingPaintState::Save(vux::XmlNode& node) {
    WriteSavedBool(node, L"SelectColorWaiting", SelectColorWaiting);
    WriteSavedFloat(node, L"PaintProgress", PaintProgress);
    WriteColor(node, L"Color", Color);
    WriteColor(node, L"ColorInProgress", ColorInProgress);
    WriteCityTime(node, L"PaintEndTime", PaintEndTime);
}

void BuildingPaintState::Load(vux::XmlNode& node) {
    SelectColorWaiting = ReadRequiredBool(node, L"SelectColorWaiting");
    PaintProgress = ReadRequiredFiniteFloat(node, L"PaintProgress");
    Color = ReadRequiredColor(node, L"Color");
    ColorInProgress = ReadRequiredColor(node, L"ColorInProgress");
    ReadRequiredCityTime(node, L"PaintEndTime", PaintEndTime);
}

// ClickNone is allowed whenever no service has started, which lets a pending request be cleared.
// Any other kind needs the type's permission, no service already set, a working building and
// nothing started. Unknown kinds are refused.
bool BuildingClickState::CanRequest(ClickManagementKind kind) const {
    if (kind == ClickNone) return !ManagementStarted;
    const BuildingClickInfo& click = m_building->GetInfo()->click;
    bool allowed = false;
    switch (kind) {
    case ClickClean:
        allowed = click.CleanPossible;
        break;
    case ClickDeliver:
        allowed = click.DeliveryPossible;
        break;
    case ClickRepair:
        allowed = click.RepairPossible;
        break;
    default:
        return false;
    }
    return allowed && Management == ClickNone && m_building->IsWorking() && !ManagementStarted;
}

// Refused requests change nothing and fire nothing.
void BuildingClickState::Request(ClickManagementKind kind) {
    if (!CanRequest(kind)) return;
    OverdueProgress = 0.0f;
    ManageProgress = 0.0f;
    ManagementStarted = false;
    SetManagement(kind, 0.0f);
}

// The flags combine. For example, a new request from no service sets only kKindChanged (overdue
// stays 0 → 0). Crossing 1 with the same kind sets only kOverdueChanged. With no change, nothing
// is fired.
void BuildingClickState::SetManagement(ClickManagementKind kind, float overdue) {
    Building& building = *m_building;
    const bool wasWorking = building.IsWorking();
    const int oldKind = Management;
    const bool wasOverdue = IsOverdue();
    Management = kind;
    OverdueProgress = overdue;
    int flags = 0;
    if (kind != oldKind) flags |= BuildingEventSink::kKindChanged;
    if (IsOverdue() != wasOverdue) flags |= BuildingEventSink::kOverdueChanged;
    if (flags != 0) building.Fire(&BuildingEventSink::ClickStateChanged, flags);
    if (building.IsWorking() != wasWorking) building.Fire(&BuildingEventSink::WorkingChanged);
}

// Overdue grows by dt over the type's WaitTime without a cap. With WaitTime 20, it crosses 1 after
// 20 seconds of frames and kOverdueChanged fires once; later frames stay overdue and fire nothing.
void BuildingClickState::AdvanceOverdue(float dt) {
    if (!IsPending()) return;
    SetManagement(Management, OverdueProgress + dt / m_building->GetInfo()->click.WaitTime);
}

// Setting ManagementStarted makes IsPending false, which makes a second Accept return false. The
// kind stays set until Advance finishes the service.
bool BuildingClickState::Accept() {
    if (!IsPending()) return false;
    ManagementStarted = true;
    ManageProgress = 0.0f;
    m_building->Fire(&BuildingEventSink::ClickManagementAccepted);
    return true;
}

// At 1 the started flag and the time are set before SetManagement, so ClickStateChanged listeners
// already see the finished service.
void BuildingClickState::Advance(float dt, const CityTime& time) {
    if (!ManagementStarted || ManageProgress >= 1.0f) return;
    ManageProgress += dt / m_building->GetInfo()->click.ManageTime;
    if (ManageProgress >= 1.0f) {
        ManagementStarted = false;
        LastManagementTime = time;
        SetManagement(ClickNone, 0.0f);
    }
}

// While overdue, the overdue price of the kind applies. With no service the cost is 0.
std::int64_t BuildingClickState::GetCost() const {
    const BuildingClickInfo& click = m_building->GetInfo()->click;
    const bool overdue = IsOverdue();
    switch (Management) {
    case ClickClean:
        return overdue ? click.CleanOverdueCost : click.CleanCost;
    case ClickDeliver:
        return overdue ? click.DeliveryOverdueCost : click.DeliveryCost;
    case ClickRepair:
        return overdue ? click.RepairOverdueCost : click.RepairCost;
    default:
        return 0;
    }
}

// A building never serviced counts from its build time.
CityTime BuildingClickState::GetLastManagementTime() const {
    return LastManagementTime.IsEmpty() ? m_building->GetBuildTime() : LastManagementTime;
}

void BuildingClickState::Save(vux::XmlNode& node) {
    WriteServiceKind(node, L"Management", Management);
    WriteSavedFloat(node, L"OverdueProgress", OverdueProgress);
    WriteSavedFloat(node, L"ManageProgress", ManageProgress);
    WriteSavedBool(node, L"ManagementStarted", ManagementStarted);
    WriteCityTime(node, L"LastManagementTime", LastManagementTime);
}

void BuildingClickState::Load(vux::XmlNode& node) {
    Management = ReadRequiredServiceKind(node, L"Management");
    OverdueProgress = ReadRequiredFiniteFloat(node, L"OverdueProgress");
    ManageProgress = ReadRequiredFiniteFloat(node, L"ManageProgress");
    ManagementStarted = ReadRequiredBool(node, L"ManagementStarted");
    ReadRequiredCityTime(node, L"LastManagementTime", LastManagementTime);
}

} // namespace CityCore
