// The decade landmark: its site and parts from the settings, part requests and progress, persistence
#include "model/buildings/DecadeBuilding.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "core/XmlNode.h"
#include "core/XmlValue.h"
#include "model/base/SavedValues.h"
#include "model/map/GroundElement.h"
#include "model/map/GroundMap.h"

namespace CityCore {

namespace {

// The settings root whose children ReadPartData matches by InternalName.
constexpr const wchar_t* kDescriptions = L"buildings_info/DecadeBuildings";
// A landmark has a handful of parts; a saved index far beyond is damage.
constexpr int kMaxPartIndex = 1000;
// Every part a site's strip can show must load again.
static_assert(kMaxPartIndex >= GroundElement::kMaxFrames - 1);

// Falls back when the key is absent or its text does not parse as a pair.
FloatPair ReadPosition(const vux::SettingsNode& node, const wchar_t* key, FloatPair fallback) {
    FloatPair value;
    bool missing = false;
    const std::wstring text = node.GetValue(key, std::wstring(), &missing);
    if (missing || !vux::ParseFloatPair(text, value.first, value.second)) return fallback;
    return value;
}

} // namespace

// Tile rectangle from the site's cell to cell plus element size. It is empty while no site is set,
// as before Load.
vux::RectI DecadeBuildingWorkSite::GetFootprint() const {
    const GroundTile* site = m_building->GetSite().Get();
    if (site == nullptr) return vux::RectI();
    return vux::RectI(site->X, site->Y, site->X + site->element->Width, site->Y + site->element->Height);
}

FloatPair DecadeBuildingWorkSite::GetMapPoint() const { return m_building->GetMapPoint(); }

// Returning false stops the walk at the first match; true keeps it going. Element and type are
// checked before the name is read.
bool DecadeBuildingTileOperation::Apply(GroundTile* tile) {
    if (tile->element && tile->element->type && tile->element->GetTypeName() == GroundElementType::kDecadeBuildings &&
        tile->FirstDecade == m_decade) {
        m_found = tile;
        return false;
    }
    return true;
}

DecadeBuilding::DecadeBuilding(GroundMapSource* ground) : m_ground(ground) {}

// FindSite throws when the decade has no site. ShowProgress then shows frame 0, and ReadPartData
// loads the first part's cost.
DecadeBuilding::DecadeBuilding(GroundMapSource* ground, int decade) : m_ground(ground) {
    FindSite(decade);
    ShowProgress();
    ReadPartData();
}

// Without a ground map nothing is walked, so the exception follows.
void DecadeBuilding::FindSite(int decade) {
    DecadeBuildingTileOperation operation(decade);
    if (m_ground != nullptr && m_ground->GetGroundMap())
        m_ground->GetGroundMap()->GetDecadeView(decade)->ForEachVisibleTile(operation);
    if (!operation.GetFound())
        vux::ThrowException(L"There is no decade building for decade: " + vux::IntToString(decade));
    m_site = operation.GetFound();
    m_partIndex = 0;
    m_progress = 0.0f;
    m_partTime = CityTime();
    const GroundElement& element = *m_site->element;
    // This is the centre of the footprint. For example, X 10 and Width 4 give (10 + 10 + 4) * 0.5
    // = 12.
    const MapPoint point = m_ground->GetGroundMap()->GetGrid().CellToPoint(
        (m_site->X + m_site->X + element.Width) * 0.5, (m_site->Y + m_site->Y + element.Height) * 0.5);
    m_mapPoint = FloatPair{point.x, point.y};
}

void DecadeBuilding::ShowProgress() {
    if (!m_site) return;
    const auto last = static_cast<float>(m_site->element->GetLastFrame());
    m_site->frame = std::min(static_cast<float>(m_partIndex) + m_progress, last);
    m_site->NotifyChanged();
}

void DecadeBuilding::ReadPartData() {
    // Defaults are set first, so a landmark missing from the descriptions costs 0 and uses the
    // default time. Positions keep their previous values in that case.
    m_partBuildTime = kDefaultPartBuildTime;
    m_nextPartCost = 0;
    const std::wstring name = GetInternalName();
    vux::RefCounterPtr<vux::SettingsNode> descriptions = vux::GetSettingsRoot(kDescriptions);
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = descriptions->GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> child;
    while (children->Next(child)) {
        if (child->GetValue(L"InternalName", std::wstring()) != name) continue;
        // Part index 0 reads "Part1Cost", the price of the part that comes next.
        const std::wstring costKey = L"Part" + vux::IntToString(m_partIndex + 1) + L"Cost";
        m_nextPartCost = vux::ReadSettingValue<std::int64_t>(*child, costKey, std::int64_t{0});
        m_partBuildTime = vux::ReadSettingValue<float>(*child, L"PartBuildTime", kDefaultPartBuildTime);
        m_actorPosition = ReadPosition(*child, L"ActorPosition", FloatPair{0.0f, -1.0f});
        m_buttonPosition = ReadPosition(*child, L"ButtonPosition", FloatPair{0.0f, 0.0f});
        return;
    }
}

std::wstring DecadeBuilding::GetInternalName() const {
    return m_site && m_site->element ? m_site->element->name : std::wstring();
}

std::wstring DecadeBuilding::GetDisplayName() const {
    return vux::GetProjectText(L"DecadeBuildings/" + GetInternalName());
}

// This is false unless some listener sets accepted, so it is false with no listeners.
bool DecadeBuilding::RequestPart() {
    bool accepted = false;
    FireEvent(&DecadeBuildingEventSink::PartRequested, this, accepted);
    return accepted;
}

bool DecadeBuilding::SetPartProgress(float progress, const CityTime& now) {
    m_progress = progress;
    bool completed = false;
    // Excess progress is dropped: 1.3 completes the part and the next starts at 0. ReadPartData
    // runs before PartCompleted, so listeners already see the next part's cost.
    if (progress >= 1.0f) {
        ++m_partIndex;
        m_progress = 0.0f;
        m_partTime = now;
        ReadPartData();
        FireEvent(&DecadeBuildingEventSink::PartCompleted, this);
        completed = true;
    }
    ShowProgress();
    return completed;
}

// Only the decade is stored for the site; Load finds the tile again through FindSite.
void DecadeBuilding::Save(vux::XmlNode& node) {
    vux::WriteXmlValue<int>(node, L"DecadeIndex", GetDecadeIndex());
    vux::WriteXmlValue<int>(node, L"PartIndex", m_partIndex);
    WriteSavedFloat(node, L"Progress", m_progress);
    WriteCityTime(node, L"PartTime", m_partTime);
}

void DecadeBuilding::Load(vux::XmlNode& node) {
    // FindSite comes first because it resets the index, progress and time that the following reads
    // overwrite. It throws when the decade has no site.
    FindSite(vux::ReadRequiredXmlValue<int>(node, L"DecadeIndex"));
    m_partIndex = ReadRequiredIntInRange(node, L"PartIndex", 0, kMaxPartIndex);
    m_progress = ReadRequiredFiniteFloat(node, L"Progress");
    ReadRequiredCityTime(node, L"PartTime", m_partTime);
    // The frame and the part data follow the loaded index.
    ShowProgress();
    ReadPartData();
}

bool CreateDecadeBuilding(GroundMapSource* ground, int decade, vux::RefCounterPtr<DecadeBuilding>& out) {
    try {
        // The assignment runs only after construction succeeds, so a thrown vux::Exception leaves
        // out untouched.
        out = vux::RefCounterPtr<DecadeBuilding>(new DecadeBuilding(ground, decade));
        return true;
    } catch (const vux::Exception&) {
        return false;
    }
}

} // namespace CityCore
