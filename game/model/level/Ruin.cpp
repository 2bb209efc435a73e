// A hurricane's ruin: destroying the doomed building, fading over its footprint, persistence
#include "model/level/Ruin.h"

#include <algorithm>
#include <cmath>

#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "model/base/SavedValues.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"

namespace CityCore {

namespace {

// Read again on every Load rather than saved, so a changed setting applies to restored ruins too;
// kDefaultLiveInterval is used when the setting is absent.
float ReadLiveInterval() {
    return vux::ReadSettingValue<float>(*vux::GetProjectSettings(), L"Screens/City/Disaster/RuinLiveInterval",
                                        Ruin::kDefaultLiveInterval);
}

} // namespace

// Right and bottom are exclusive: a building at (4, 7) of size 2x3 gives left 4, top 7, right 6,
// bottom 10, covering columns 4..5 and rows 7..9.
CellArea GetBuildingArea(const Building& building) {
    const IntPair cell = building.GetPosition();
    const BuildingInfo& info = *building.GetInfo();
    return CellArea{cell.first, cell.second, cell.first + info.BuildingSizeX, cell.second + info.BuildingSizeY};
}

// The footprint and type are taken now, while the building still stands; both are kept after
// UpdateDestroy lets the building go.
Ruin::Ruin(CityModelSource* city, const vux::RefCounterPtr<Building>& building)
    : BuildingId(building->GetTypeId()),
      m_city(city),
      m_building(building),
      m_area(GetBuildingArea(*building)),
      m_liveInterval(ReadLiveInterval()) {}

Ruin::Ruin(CityModelSource* city) : m_city(city), m_liveInterval(ReadLiveInterval()) {}

bool Ruin::UpdateDestroy() {
    // False before the hurricane has arrived and after the building is gone, so the removal runs
    // at most once.
    if (!DestroyStarted || !m_building) return false;
    // Released first, so the removal notification does not take this ruin
    // for one whose building went another way.
    vux::RefCounterPtr<Building> building = m_building;
    m_building.Reset();
    m_city->GetCityModel()->RemoveBuilding(building.Get());
    return true;
}

// Progress is a fraction of the live interval: with 30 seconds and dt 0.5 each call adds 1/60, so
// 60 calls finish it. A non-positive interval finishes at once instead of dividing by zero.
// Progress is not clamped and may pass 1.
bool Ruin::UpdateDying(float dt) {
    if (m_liveInterval > 0.0f)
        DyingProgress += dt / m_liveInterval;
    else
        DyingProgress = 1.0f;
    return DyingProgress >= 1.0f;
}

std::wstring Ruin::GetImageName() const {
    vux::RefCounterPtr<BuildingInfo> info;
    if (!BuildingInfoFactory::Instance().FindInfo(BuildingId, info)) return std::wstring();
    // A green demolition wins whatever the size. Sizes are matched by orientation, so 3x2 or 2x1
    // fall through to the big picture.
    if (info->demolish.DemolishGreen) return L"DestroyedGreen";
    const int x = info->BuildingSizeX;
    const int y = info->BuildingSizeY;
    if ((x == 2 && y == 3) || (x == 1 && y == 2)) return L"DestroyedSmall";
    if (x == 3 && y == 3) return L"DestroyedMedium";
    return L"DestroyedBig";
}

bool Ruin::Contains(FloatPair p) const {
    // Half-open like the area itself: a point on the right or bottom edge is outside.
    return static_cast<float>(m_area.left) <= p.first && p.first < static_cast<float>(m_area.right) &&
           static_cast<float>(m_area.top) <= p.second && p.second < static_cast<float>(m_area.bottom);
}

bool Ruin::Overlaps(const CellArea& area) const {
    // Intersection extents; areas that only share an edge, such as [0,3) and [3,5), give width 0
    // and do not overlap.
    const int width = std::min(m_area.right, area.right) - std::max(m_area.left, area.left);
    const int height = std::min(m_area.bottom, area.bottom) - std::max(m_area.top, area.top);
    return width > 0 && height > 0;
}

void Ruin::Save(vux::XmlNode& node) {
    // Once the building is removed, the zero id is written.
    WriteGuid(node, L"DestroyedBuilding", m_building ? m_building->GetId() : vux::Guid::Zero());
    WriteSavedText(node, L"BuildingId", BuildingId);
    WriteCellArea(node, L"OccupiedArea", m_area);
    WriteSavedBool(node, L"DestroyStarted", DestroyStarted);
    WriteSavedFloat(node, L"DyingProgress", DyingProgress);
}

void Ruin::Load(vux::XmlNode& node) {
    vux::RefCounterPtr<Building> building;
    m_city->GetCityModel()->LoadBuildingReference(node, L"DestroyedBuilding", building);
    BuildingId = ReadRequiredText(node, L"BuildingId");
    m_area = ReadRequiredCellArea(node, L"OccupiedArea");
    DestroyStarted = ReadRequiredBool(node, L"DestroyStarted");
    float progress = 0.0f;
    // The progress is optional: missing, unparsable or non-finite text keeps the current value,
    // which is 0 for a fresh ruin.
    if (vux::ParseFloat(node.GetChildText(L"DyingProgress", std::wstring()), progress) && std::isfinite(progress))
        DyingProgress = progress;
    m_building = building;
    m_liveInterval = ReadLiveInterval();
}

} // namespace CityCore
