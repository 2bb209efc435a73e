// The building office: the build menu's offer, service requests, fancy animations, decade buildings
#include "model/city/BuildingOffice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

#include "core/Random.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "model/base/SavedValues.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/PlayTaskQueue.h"
#include "model/city/TutorMode.h"
#include "model/content/AvailableBuildingsPredicate.h"
#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

namespace {

// One count for all offices, so that an office made where another was freed never repeats a revision.
std::uint64_t NextAnimatingRevision() {
    static std::atomic<std::uint64_t> revisions{0};
    // Only the uniqueness of the value matters, so relaxed ordering is enough. The first value
    // handed out is 1.
    return revisions.fetch_add(1, std::memory_order_relaxed) + 1;
}

// "nan" or "inf" in the settings would reach the scheduling arithmetic and
// the animation lengths; they read as the default.
float ReadFiniteSetting(const vux::SettingsNode& node, const std::wstring& key, float fallback) {
    const float value = vux::ReadSettingValue<float>(node, key, fallback);
    // For example, a setting of nan yields the fallback instead.
    return std::isfinite(value) ? value : fallback;
}

} // namespace

BuildingOfficeSettings BuildingOfficeSettings::Read() {
    const vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    const vux::SettingsNode& p = *project;
    BuildingOfficeSettings s;
    const std::wstring click = L"GameParameters/ClickManagement/";
    s.Enabled = vux::ReadSettingValue<bool>(p, click + L"Enabled", true);
    s.MaxCount = vux::ReadSettingValue<int>(p, click + L"MaxCount", 3);
    s.AddPeriod = ReadFiniteSetting(p, click + L"AddPeriod", 100.0f);
    s.BuildingManagementPeriod = ReadFiniteSetting(p, click + L"BuildingManagementPeriod", 100.0f);
    // Defaults to the AddPeriod just read, so it must be read after AddPeriod.
    s.DelayAfterLevelStart = ReadFiniteSetting(p, click + L"DelayAfterLevelStart", s.AddPeriod);
    const std::wstring fancy = L"GameParameters/BuildingFancyAnimation/";
    s.FancyMaxCount = vux::ReadSettingValue<int>(p, fancy + L"MaxCount", 5);
    // Stored as a fraction: 25 becomes 0.25.
    s.FancyMaxPercent = ReadFiniteSetting(p, fancy + L"MaxPercent", 25.0f) / 100.0f;
    s.MinAnimationTime = ReadFiniteSetting(p, fancy + L"MinAnimationTime", 6.0f);
    s.MaxAnimationTime = ReadFiniteSetting(p, fancy + L"MaxAnimationTime", 20.0f);
    s.MinQuarantineTime = ReadFiniteSetting(p, fancy + L"MinQuarantineTime", 4.0f);
    s.MaxQuarantineTime = ReadFiniteSetting(p, fancy + L"MaxQuarantineTime", 8.0f);
    return s;
}

BuildingOffice::BuildingOffice(CityContext* city) : m_city(city), m_settings(BuildingOfficeSettings::Read()) {
    // Creates the current decade's building at once. Level 10 gives 9 / 10 + 1 = 1, and level 11
    // gives 10 / 10 + 1 = 2.
    GetDecadeBuilding((m_city->GetLevelIndex() - 1) / 10 + 1);
}

BuildingOffice::~BuildingOffice() { ReleaseDecadeBuildings(); }

int BuildingOffice::GetCurrentYear() const {
    // Each level is one year, so level 3 is the start year plus 2.
    return LevelDescriptionsFactory::Instance().GetStartYear() + m_city->GetLevelIndex() - 1;
}

float BuildingOffice::SecondsIntoYear() const {
    const CityTime now = m_city->GetClock()->GetCityTime();
    // Seconds elapsed in the current city year.
    return now.YearProgress * now.YearDuration;
}

void BuildingOffice::GetAvailableBuildings(BuildingInfoList& out, BuildingCategory category) const {
    BuildingInfoFactory& factory = BuildingInfoFactory::Instance();
    factory.Select(out, AvailableBuildingsPredicate(category, GetCurrentYear()));
    // The key of an entry is the cost of the first type that upgrades into it.
    std::map<const BuildingInfo*, std::int64_t> keys;
    for (const vux::RefCounterPtr<BuildingInfo>& entry : out) {
        std::int64_t key = entry->build.BuildingCost;
        for (const vux::RefCounterPtr<BuildingInfo>& type : factory.GetAll()) {
            if (type->upgrade.UpgradeWithBuilding == entry->InternalName) {
                key = type->build.BuildingCost;
                // When several types upgrade into the entry, the first in the factory's order sets
                // the key.
                break;
            }
        }
        keys[entry.Get()] = key;
    }
    std::stable_sort(out.begin(), out.end(),
                     [&keys](const vux::RefCounterPtr<BuildingInfo>& a, const vux::RefCounterPtr<BuildingInfo>& b) {
                         // The sort is stable, so entries with equal keys keep the order the
                         // factory selected them in.
                         return keys[a.Get()] < keys[b.Get()];
                     });
}

bool BuildingOffice::IsAvailable(const BuildingInfo& type) const { return type.AvailableDecade <= GetCurrentYear(); }

bool BuildingOffice::IsTooExpensive(const BuildingInfo& type) const {
    return type.build.BuildingCost > m_city->GetBankAccount()->GetBalance();
}

bool BuildingOffice::IsUpgradeAvailable(const BuildingInfo& type) const {
    return type.IsUpgradeAvailable(GetCurrentYear());
}

bool BuildingOffice::ChooseClickManagement(vux::RefCounterPtr<Building>& building, ClickManagementKind& kind) {
    if (!m_settings.Enabled) return false;
    TutorMode& tutor = *m_city->GetTutorMode();
    // The tutor's permission skips the timing checks and the two-working-buildings rule. While the
    // tutor is active, only a permitted request can pass.
    const bool asked = tutor.IsClickManagementAllowed();
    if (tutor.IsActive() && !asked) return false;

    const CityClock& clock = *m_city->GetClock();
    const float seconds = SecondsIntoYear();
    if (!asked) {
        if (seconds < m_settings.DelayAfterLevelStart) return false;
        // AddPeriod spacing applies only within the same city year, and not at all before the
        // first request.
        if (!m_lastClickManagement.IsEmpty() && m_lastClickManagement.Year == clock.GetYear() &&
            seconds - m_lastClickManagement.YearProgress * m_lastClickManagement.YearDuration < m_settings.AddPeriod)
            return false;
    }

    PlayTaskQueue* queue = m_city->GetTaskQueue();
    // Without a task queue there is no count limit.
    if (queue != nullptr && queue->CountClickManagementTasks() >= m_settings.MaxCount) return false;

    const BuildingList::Items& buildings = m_city->GetCityModel()->GetBuildings()->GetItems();
    if (buildings.empty()) return false;
    // One random building per call. A rejected pick returns false instead of retrying, so a later
    // call tries again.
    building = buildings[static_cast<std::size_t>(vux::Rand()) % buildings.size()];
    // Picks kind value 0, 1 or 2.
    kind = static_cast<ClickManagementKind>(vux::Rand() % 3);

    const BuildingClickState& click = building->GetClickState();
    if (!asked) {
        const CityTime last = click.GetLastManagementTime();
        if (last.Year == clock.GetYear() &&
            seconds - last.YearProgress * last.YearDuration < m_settings.BuildingManagementPeriod)
            return false;
        // A category with fewer than two working buildings is spared.
        if (m_city->GetCityModel()->GetBuildings()->CountWorkingOfCategory(building->GetCategory()) < 2) return false;
    }
    if (!click.CanRequest(kind)) return false;
    // A building with a pending demolish or upgrade task is never asked.
    if (queue != nullptr && (queue->HasDemolishTaskFor(*building) || queue->HasUpgradeTaskFor(*building))) return false;

    // The time is stamped and the tutor's permission used up only on success, so a permitted
    // request that was refused stays permitted.
    m_lastClickManagement = clock.GetCityTime();
    tutor.SetClickManagementAllowed(false);
    return true;
}

bool BuildingOffice::IsInCity(const Building* building) const {
    return m_city->GetCityModel()->GetBuildings()->Contains(building);
}

bool BuildingOffice::IsInQuarantine(const Building* building) const {
    return std::any_of(m_quarantine.begin(), m_quarantine.end(),
                       [building](const auto& entry) { return entry.first.Get() == building; });
}

void BuildingOffice::UpdateFancyAnimations(float dt) {
    // Rests count down by dt, and entries that reach zero are dropped, freeing their buildings to
    // animate again.
    for (auto& entry : m_quarantine) entry.second -= dt;
    std::erase_if(m_quarantine, [](const auto& entry) { return entry.second <= 0.0f; });
    // A building removed while it animates has no drawer left to report the end.
    if (!m_animating.empty()) {
        const BuildingList* city = m_city->GetCityModel()->GetBuildings().Get();
        // The membership scan runs only when the list object or its revision has changed since the
        // last check.
        if (city != m_checkedList || city->GetRevision() != m_checkedRevision) {
            const std::size_t erased = std::erase_if(m_animating, [this](const vux::RefCounterPtr<Building>& item) {
                if (IsInCity(item.Get())) return false;
                m_animatingSet.erase(item.Get());
                return true;
            });
            // The revision advances only when something was actually removed.
            if (erased != 0) m_animatingRevision = NextAnimatingRevision();
            m_checkedList = city;
            m_checkedRevision = city->GetRevision();
        }
    }

    const int running = GetRunningFancyAnimations();
    if (running >= m_settings.FancyMaxCount) return;
    const BuildingList::Items& buildings = m_city->GetCityModel()->GetBuildings()->GetItems();
    const int count = static_cast<int>(buildings.size());
    if (count == 0) return;
    // Above 100 % every building may animate; computed wide so no setting overflows.
    const double share = static_cast<double>(m_settings.FancyMaxPercent) * count;
    // For example, 10 buildings at 0.25 give 2.5, so 2. Three buildings give 0.75, so 0, which is
    // raised to 1.
    const int limit = std::max(1, share >= count ? count : static_cast<int>(share));
    if (running >= limit) return;

    // One random building per call, with no retry when it fails the checks below.
    const vux::RefCounterPtr<Building> building = buildings[static_cast<std::size_t>(vux::Rand() % count)];
    if (building->GetInfo()->fancy.FancyAnimationSuffix.empty() || !building->IsWorking() ||
        IsInQuarantine(building.Get()) || IsAnimating(building.Get()))
        return;
    m_animating.push_back(building);
    m_animatingSet.insert(building.Get());
    m_animatingRevision = NextAnimatingRevision();
    const float length = m_settings.MinAnimationTime +
                         vux::RandomFraction() * (m_settings.MaxAnimationTime - m_settings.MinAnimationTime);
    // Listeners get the length. The building stays in m_animating until EndFancyAnimation or its
    // removal from the city.
    building->Fire(&BuildingEventSink::FancyAnimationStarted, length);
}

void BuildingOffice::EndFancyAnimation(Building* building) {
    // The set lookup rejects unknown buildings before the linear search.
    if (!IsAnimating(building)) return;
    const auto found =
        std::find_if(m_animating.begin(), m_animating.end(),
                     [building](const vux::RefCounterPtr<Building>& item) { return item.Get() == building; });
    if (found == m_animating.end()) return;
    // Holds the building across the erase so the quarantine entry can take it.
    vux::RefCounterPtr<Building> held = *found;
    m_animating.erase(found);
    m_animatingSet.erase(building);
    m_animatingRevision = NextAnimatingRevision();
    const float rest = m_settings.MinQuarantineTime + (m_settings.MaxQuarantineTime - m_settings.MinQuarantineTime) *
                                                          static_cast<float>(vux::Rand()) / 32767.0f;
    // A quarantined building cannot start another animation until its rest runs out.
    m_quarantine.emplace_back(held, rest);
}

vux::RefCounterPtr<DecadeBuilding> BuildingOffice::GetDecadeBuilding(int decade) {
    // A decade outside 1..kMaxDecade yields null and creates nothing.
    if (decade < 1 || decade > kMaxDecade) return nullptr;
    // Slots grow up to the decade asked: asking for decade 3 with one slot makes three, the new
    // ones not yet created.
    if (m_decadeSlots.size() < static_cast<std::size_t>(decade)) m_decadeSlots.resize(static_cast<std::size_t>(decade));
    DecadeSlot& slot = m_decadeSlots[static_cast<std::size_t>(decade - 1)];
    if (!slot.created) {
        // Marked before creating, so a failed CreateDecadeBuilding is not retried and the slot
        // keeps returning null.
        slot.created = true;
        if (CreateDecadeBuilding(m_city, decade, slot.building)) slot.building->AddEventSink(&m_decadeRelay);
    }
    return slot.building;
}

void BuildingOffice::ReleaseDecadeBuildings() {
    for (DecadeSlot& slot : m_decadeSlots)
        if (slot.building) slot.building->RemoveEventSink(&m_decadeRelay);
    m_decadeSlots.clear();
}

void BuildingOffice::Save(vux::XmlNode& node) {
    WriteCityTime(node, L"LastClickManagment", m_lastClickManagement);
    vux::RefCounterPtr<vux::XmlNode> list;
    node.AddChild(L"DecadeBuildings", list);
    for (DecadeSlot& slot : m_decadeSlots) {
        // Slots without a building are not written. Each saved building carries its own decade
        // index, which Load uses to place it.
        if (!slot.building) continue;
        vux::RefCounterPtr<vux::XmlNode> child;
        list->AddChild(L"DecadeBuilding", child);
        slot.building->Save(*child);
    }
}

void BuildingOffice::Load(vux::XmlNode& node) {
    CityTime last;
    // The key must match the one Save writes.
    ReadRequiredCityTime(node, L"LastClickManagment", last);
    // Everything is read before anything is replaced.
    std::vector<vux::RefCounterPtr<DecadeBuilding>> loaded;
    vux::RefCounterPtr<vux::XmlNode> list;
    if (node.GetChild(L"DecadeBuildings", list)) {
        for (vux::RefCounterPtr<vux::XmlNode> child = list->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (child->GetName() != L"DecadeBuilding") continue;
            vux::RefCounterPtr<DecadeBuilding> building(new DecadeBuilding(m_city));
            building->Load(*child);
            // A decade index outside 1..kMaxDecade is reported through RaiseMissingChild on that
            // child.
            if (building->GetDecadeIndex() < 1 || building->GetDecadeIndex() > kMaxDecade)
                child->RaiseMissingChild(L"DecadeIndex");
            loaded.push_back(building);
        }
    }

    m_lastClickManagement = last;
    // Animations and rests belong to the buildings replaced by the load.
    m_quarantine.clear();
    m_animating.clear();
    m_animatingSet.clear();
    // The revision advances so that anything comparing it sees the animating set was cleared.
    m_animatingRevision = NextAnimatingRevision();
    // All slots are cleared, so decades absent from the file become uncreated again and
    // GetDecadeBuilding creates them afresh on demand.
    ReleaseDecadeBuildings();
    for (const vux::RefCounterPtr<DecadeBuilding>& building : loaded) {
        const std::size_t index = static_cast<std::size_t>(building->GetDecadeIndex() - 1);
        if (m_decadeSlots.size() <= index) m_decadeSlots.resize(index + 1);
        DecadeSlot& slot = m_decadeSlots[index];
        // When two loaded buildings share a decade, the later replaces the earlier, whose relay is
        // removed first.
        if (slot.building) slot.building->RemoveEventSink(&m_decadeRelay);
        slot.created = true;
        slot.building = building;
        building->AddEventSink(&m_decadeRelay);
    }
}

} // namespace CityCore
