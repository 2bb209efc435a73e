// A building's work site, footprint, distances, click positions and persistence, and its creation
#include "model/buildings/Building.h"

#include <algorithm>
#include <cmath>

#include "core/Exception.h"
#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/buildings/BuildingIdSource.h"
#include "model/buildings/Leisure.h"
#include "model/buildings/Lodging.h"
#include "model/buildings/Recreation.h"
#include "model/content/BuildingInfoFactory.h"

namespace CityCore {

// The work site keeps no state of its own: its footprint, its map point and its queue number all
// come from or go to the owning building, and its map point is map point 0, the site position.
vux::RectI BuildingWorkSite::GetFootprint() const { return m_building->GetFootprint(); }

FloatPair BuildingWorkSite::GetMapPoint() const { return m_building->GetMapPoint(0); }

void BuildingWorkSite::SetQueueNumber(int number) { m_building->SetQueueNumber(number); }

Building::Building(const vux::RefCounterPtr<BuildingInfo>& info, int category, const wchar_t* constructorName)
    : m_info(info) {
    // A null type info and a type of another category raise the same invalid-argument error.
    if (!m_info || m_info->BuildingCategory != category) vux::RaiseInvalidArgument(constructorName);
}

void Building::SetFocused(bool focused) {
    // The early return keeps sinks from getting FocusChanged when the flag is set to the value it
    // already has.
    if (m_focused == focused) return;
    m_focused = focused;
    Fire(&BuildingEventSink::FocusChanged);
}

void Building::SetMapPoints(FloatPair first, FloatPair second) {
    m_mapPoints[0] = first;
    m_mapPoints[1] = second;
}

// -1 is ColorNone, so a paintable building counts only once it has some colour.
bool Building::IsPaintedEnough() const { return !m_info->paint.PaintPossible || m_paint.Color != -1; }

// Readiness ignores aging and services, and accepts any demolish progress at or below 0. IsWorking
// also needs an unexpired age, no overdue click and progress exactly 0, so a ready building need
// not be working.
bool Building::IsReady() const { return IsFullyBuilt() && IsPaintedEnough() && m_demolish.DemolishProgress <= 0.0f; }

bool Building::IsWorking() const {
    return IsFullyBuilt() && IsPaintedEnough() && !m_aging.IsExpired() && m_demolish.DemolishProgress == 0.0f &&
           !m_click.IsOverdue();
}

vux::RectI Building::GetFootprint() const {
    // Position (3, 4) with size 2 by 3 covers x 3 to 5 and y 4 to 7, with right and bottom
    // exclusive.
    return vux::RectI(m_position.first, m_position.second, m_position.first + m_info->BuildingSizeX,
                      m_position.second + m_info->BuildingSizeY);
}

float GetRectDistance(const vux::RectI& a, const vux::RectI& b) {
    // Because right and bottom are exclusive, a.right == b.left means the rectangles touch and the
    // gap stays 0; an a that spans x 0..2 and a b that starts at 5 give dx 3.
    int dx = 0;
    if (a.right < b.left)
        dx = b.left - a.right;
    else if (b.right < a.left)
        dx = a.left - b.right;
    int dy = 0;
    if (a.bottom < b.top)
        dy = b.top - a.bottom;
    else if (b.bottom < a.top)
        dy = a.top - b.bottom;
    // The larger axis gap wins, so dx 3 and dy 1 give 3, not a straight-line distance.
    return static_cast<float>(std::max(dx, dy));
}

float Building::GetDistance(const Building& other) const {
    return GetRectDistance(GetFootprint(), other.GetFootprint());
}

namespace {

FloatPair Offset(IntPair position, const ActorOffset& offset) {
    // Stand points add the type's fractional offset to the integer cell position: (3, 4) with
    // offset (0.5, 1.25) gives (3.5, 5.25).
    return FloatPair{static_cast<float>(position.first) + offset.x, static_cast<float>(position.second) + offset.y};
}

} // namespace

FloatPair Building::GetBuildPosition() const { return Offset(m_position, m_info->build.Build); }

FloatPair Building::GetDemolishPosition() const { return Offset(m_position, m_info->demolish.Demolish); }

FloatPair Building::GetPaintPosition() const { return Offset(m_position, m_info->paint.Paint); }

FloatPair Building::GetClickPosition(ClickManagementKind kind) const {
    switch (kind) {
    case ClickDeliver:
        return Offset(m_position, m_info->click.Deliver);
    case ClickRepair:
        return Offset(m_position, m_info->click.Repair);
    // Every other kind, ClickNone included, uses the clean position.
    default:
        return Offset(m_position, m_info->click.Clean);
    }
}

void Building::Save(vux::XmlNode& node) {
    // TypeId is written first, and Load checks it against this building's own type before it reads
    // anything else.
    WriteSavedText(node, L"TypeId", GetTypeId());
    WriteGuid(node, L"Id", m_id);
    WriteIntPair(node, L"Position", m_position);
    WriteCityTime(node, L"BuildTime", m_buildTime);
    node.SaveChild(L"BuildState", m_build);
    node.SaveChild(L"DemolishState", m_demolish);
    node.SaveChild(L"AgingState", m_aging);
    node.SaveChild(L"PaintState", m_paint);
    node.SaveChild(L"ClickState", m_click);
}

void Building::Load(vux::XmlNode& node) {
    // A different TypeId is reported as the missing-child error for TypeId, so a building cannot
    // load another type's saved state.
    if (ReadRequiredText(node, L"TypeId") != GetTypeId()) node.RaiseMissingChild(L"TypeId");
    m_id = ReadRequiredGuid(node, L"Id");
    m_position = ReadRequiredIntPair(node, L"Position");
    ReadRequiredCityTime(node, L"BuildTime", m_buildTime);
    node.LoadChild(L"BuildState", m_build);
    node.LoadChild(L"DemolishState", m_demolish);
    node.LoadChild(L"AgingState", m_aging);
    node.LoadChild(L"PaintState", m_paint);
    node.LoadChild(L"ClickState", m_click);
}

namespace {

vux::RefCounterPtr<Building> NewOfCategory(const vux::RefCounterPtr<BuildingInfo>& info) {
    switch (info->BuildingCategory) {
    case CategoryLodging:
        return vux::RefCounterPtr<Building>(new Lodging(info));
    case CategoryRecreation:
        return vux::RefCounterPtr<Building>(new Recreation(info));
    case CategoryLeisure:
        return vux::RefCounterPtr<Building>(new Leisure(info));
    // Only the three guest-bearing categories have a class; CategoryAll and unknown numbers throw.
    default:
        vux::ThrowException(L"Error creation new building. Unsupported building category: " +
                            BuildingCategoryToName(info->BuildingCategory) + L".");
    }
}

} // namespace

vux::RefCounterPtr<Building> CreateBuilding(const vux::RefCounterPtr<BuildingInfo>& info, bool isUpgrade,
                                            IntPair position, const CityTime& time) {
    vux::RefCounterPtr<Building> building = NewOfCategory(info);
    building->m_id = NewBuildingId();
    building->m_position = position;
    building->m_buildTime = time;
    // The build starts at the creation time, and the building's build time is stamped with that
    // same time.
    building->m_build.BuildStartTime = time;
    building->m_build.IsUpgrade = isUpgrade;
    return building;
}

vux::RefCounterPtr<Building> LoadBuilding(vux::XmlNode& node) {
    // TypeId is read here only to pick the type info and the subclass; Load reads it again and has
    // to find the same text.
    const std::wstring typeId = ReadRequiredText(node, L"TypeId");
    vux::RefCounterPtr<BuildingInfo> info = BuildingInfoFactory::Instance().GetInfo(typeId);
    vux::RefCounterPtr<Building> building = NewOfCategory(info);
    building->Load(node);
    return building;
}

bool CanUpgradeBuilding(const Building& building) {
    // Upgrading also needs no overdue service click, which CanDemolishBuilding does not check;
    // both need demolish progress of exactly zero.
    return building.GetInfo()->upgrade.UpgradePossible && building.IsFullyBuilt() && building.IsPaintedEnough() &&
           building.GetDemolishState().DemolishProgress == 0.0f && !building.GetClickState().IsOverdue();
}

bool CanDemolishBuilding(const Building& building) {
    return building.GetInfo()->demolish.DemolishPossible && building.IsFullyBuilt() && building.IsPaintedEnough() &&
           building.GetDemolishState().DemolishProgress == 0.0f;
}

} // namespace CityCore
