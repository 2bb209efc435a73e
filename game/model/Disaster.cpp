/*
 * Runs hurricanes and the ruins they leave in a city, and is told of building changes by the city
 * model it registers with. Each frame, pending ruins that finish destroying become ruins, ruins
 * age out, and hurricanes move and mark the pending ruins whose footprint their path crosses.
 * Last, a scheduler starts at most one hurricane per level once the year time reaches the level's
 * start delay, announcing it inside the warning window. A start sets damage targets, picks two end
 * cells, and chains a path through the nearest fully built buildings until the targets are met.
 * Each chosen building becomes a pending ruin. Save and Load keep the started level and the three
 * lists.
 */
#include "model/Disaster.h"

// [SECTION] Construction
// [SECTION] Frame step
// [SECTION] Scheduler and path
// [SECTION] Saved state
// [SECTION] City-model notifications

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Random.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/XmlValue.h"
#include "model/CityModel.h"
#include "model/EnumNames.h"
#include "model/GroundDecadeView.h"
#include "model/PlayCity.h"
#include "model/WaterFinder.h"

namespace CityCore {

// [SECTION] Construction

Disaster::Disaster(PlayCity* city) : m_city(city)
{
    // The warning window, in year time, before the start delay within which the hurricane is
    // announced. It falls back to kDefaultWarningTime when the setting is absent.
    m_warningTime = vux::ReadSettingValue<float>(*vux::GetProjectSettings(),
                                                 L"Screens/City/Disaster/HurricaneWarningTime", kDefaultWarningTime);
    // The destructor removes the same sink, so the city and its model must still exist when this
    // object is destroyed.
    m_city->GetCityModel()->AddEventSink(this);
}

Disaster::~Disaster() { m_city->GetCityModel()->RemoveEventSink(this); }

// [SECTION] Frame step

void Disaster::Update(float dt)
{
    // The order matters. A ruin that finishes destroying is aged in the same frame. Ruins marked
    // by this frame's hurricane move begin destroying next frame. A hurricane started by the
    // scheduler first moves on the next Update.
    UpdateInProgressRuins();
    UpdateRuins(dt);
    MoveHurricanes(dt);
    RunScheduler();
}

void Disaster::UpdateInProgressRuins()
{
    // The ruin is held locally and found again after FireEvent, because sinks run inside the event
    // and the list may change meanwhile. The index is not advanced on removal, since the next ruin
    // slides into slot i.
    for (std::size_t i = 0; i < m_inProgressRuins.size();) {
        vux::RefCounterPtr<Ruin> ruin = m_inProgressRuins[i];
        // A true return means destruction is done. The ruin then moves to the finished list and
        // RuinAdded fires.
        if (!ruin->UpdateDestroy()) {
            ++i;
            continue;
        }
        m_ruins.push_back(ruin);
        FireEvent(&DisasterEventSink::RuinAdded, this, ruin.Get());
        auto at = std::find(m_inProgressRuins.begin(), m_inProgressRuins.end(), ruin);
        if (at != m_inProgressRuins.end())
            m_inProgressRuins.erase(at);
    }
}

void Disaster::UpdateRuins(float dt)
{
    // Same removal pattern as above. A true return from UpdateDying fires RuinRemoved and drops
    // the ruin.
    for (std::size_t i = 0; i < m_ruins.size();) {
        vux::RefCounterPtr<Ruin> ruin = m_ruins[i];
        if (!ruin->UpdateDying(dt)) {
            ++i;
            continue;
        }
        FireEvent(&DisasterEventSink::RuinRemoved, this, ruin.Get());
        auto at = std::find(m_ruins.begin(), m_ruins.end(), ruin);
        if (at != m_ruins.end())
            m_ruins.erase(at);
    }
}

void Disaster::MoveHurricanes(float dt)
{
    for (std::size_t i = 0; i < m_hurricanes.size();) {
        vux::RefCounterPtr<Hurricane> hurricane = m_hurricanes[i];
        std::vector<FloatPair> passed;
        // Move fills passed with the path points crossed this frame and returns false once the
        // hurricane is done. A finished hurricane fires HurricaneRemoved and is erased.
        if (hurricane->Move(dt, &passed)) {
            // Every victim's path point lies inside its footprint, so testing
            // the points passed keeps a long frame from skipping a victim.
            for (const FloatPair& point : passed)
                HitRuinsAt(point);
            // The current position is tested too, so a victim is hit even in a frame that crosses
            // no path point.
            HitRuinsAt(hurricane->GetPosition());
            ++i;
            continue;
        }
        FireEvent(&DisasterEventSink::HurricaneRemoved, this, hurricane.Get());
        auto at = std::find(m_hurricanes.begin(), m_hurricanes.end(), hurricane);
        if (at != m_hurricanes.end())
            m_hurricanes.erase(at);
        // The log line appears only when the last hurricane is gone.
        if (m_hurricanes.empty())
            vux::Log(vux::LogInfo) << L"Disaster over.";
    }
}

void Disaster::HitRuinsAt(FloatPair position)
{
    // Each pending ruin whose footprint holds the position is marked once; DestroyStarted keeps a
    // later point from marking it again. Its building's tasks are dropped, so no work is planned
    // on a building being destroyed.
    for (std::size_t i = 0; i < m_inProgressRuins.size(); ++i) {
        vux::RefCounterPtr<Ruin> ruin = m_inProgressRuins[i];
        if (ruin->DestroyStarted || !ruin->Contains(position))
            continue;
        ruin->DestroyStarted = true;
        if (ruin->GetBuilding())
            m_city->RemoveTasksOfBuilding(ruin->GetBuilding().Get());
    }
}

// [SECTION] Scheduler and path

void Disaster::RunScheduler()
{
    // The scheduler works at most once per level. m_startedLevel reaches the level either when its
    // hurricane starts or when the level has no hurricane parameters.
    const int level = m_city->GetLevelIndex();
    if (level == m_startedLevel)
        return;
    HurricaneParameters parameters;
    if (!m_city->GetLevel() || !m_city->GetLevel()->GetHurricaneParameters(&parameters)) {
        m_startedLevel = level;
        m_warnedLevel = level;
        return;
    }
    // Example: with a delay of 60 and a warning time of 10, the warning fires once for a year time
    // in [50, 60) and the hurricane starts at 60. If one frame jumps from below 50 straight to 60
    // or more, there is no warning, but the hurricane still starts.
    const float time = m_city->GetClock()->GetYearTime();
    const float delay = parameters.HurricaneStartDelay;
    if (m_warnedLevel != level && delay - m_warningTime <= time && time < delay) {
        m_warnedLevel = level;
        FireEvent(&DisasterEventSink::HurricaneAnnounced, this);
    }
    if (time < delay)
        return;
    // Both are set so neither the warning nor the start repeats on this level.
    m_startedLevel = level;
    m_warnedLevel = level;
    StartHurricane();
}

void Disaster::StartHurricane()
{
    HurricaneParameters parameters;
    // The result is not checked, because RunScheduler only calls this after the same call
    // succeeded.
    m_city->GetLevel()->GetHurricaneParameters(&parameters);
    const HurricaneTargets targets = ComputeTargets(parameters);
    FloatPair start;
    FloatPair end;
    ChoosePathEnds(start, end);
    std::vector<vux::RefCounterPtr<Building>> victims;
    // BuildPath fills victims. Each victim then gets a pending ruin, which HitRuinsAt marks as the
    // hurricane reaches it.
    vux::RefCounterPtr<Hurricane> hurricane(new Hurricane(BuildPath(start, end, targets, victims)));
    m_hurricanes.push_back(hurricane);
    FireEvent(&DisasterEventSink::HurricaneAdded, this, hurricane.Get());
    vux::Log(vux::LogInfo) << L"Disaster started.";
    for (const auto& victim : victims)
        m_inProgressRuins.push_back(vux::RefCounterPtr<Ruin>(new Ruin(m_city, victim)));
}

HurricaneTargets Disaster::ComputeTargets(const HurricaneParameters& p) const
{
    // Each target starts as the level's absolute value. A percent flag replaces it with that share
    // of the city total over fully built buildings of the category, truncated. For example, 20
    // percent of a lodging capacity of 250 gives 50, and 33 percent of 10 gives 3. The tiles
    // target is always absolute.
    HurricaneTargets targets{p.HurricaneCapacity, p.HurricaneRelaxCapacity, p.HurricaneNeedGuests, p.HurricaneTiles};
    int capacity = 0;
    int relax = 0;
    int need = 0;
    for (const auto& building : m_city->GetCityModel()->GetBuildings()->GetItems()) {
        if (!building->IsFullyBuilt())
            continue;
        const BuildingEconomyInfo& economy = building->GetInfo()->economy;
        switch (building->GetCategory()) {
        case CategoryLodging: capacity += economy.Capacity; break;
        case CategoryRecreation: relax += economy.RelaxCapacity; break;
        case CategoryLeisure: need += economy.NeedGuests; break;
        default: break;
        }
    }
    if (p.HurricaneCapacityPercent)
        targets.capacity = static_cast<int>(capacity * p.HurricaneCapacity / 100.0);
    if (p.HurricaneRelaxCapacityPercent)
        targets.relax = static_cast<int>(relax * p.HurricaneRelaxCapacity / 100.0);
    if (p.HurricaneNeedGuestsPercent)
        targets.need = static_cast<int>(need * p.HurricaneNeedGuests / 100.0);
    return targets;
}

void Disaster::ChoosePathEnds(FloatPair& start, FloatPair& end) const
{
    // The finder gathers cells from the visible tiles of the current decade's ground view.
    WaterFinder finder;
    const int decade = Level::DecadeOfLevel(m_city->GetLevelIndex());
    m_city->GetGroundMap()->GetDecadeView(decade)->ForEachVisibleTile(finder);
    std::vector<IntPair>& cells = finder.cells;
    // With no cells, both ends fall on the map view's start position.
    if (cells.empty()) {
        start = m_city->GetMapViewStartPosition();
        end = start;
        return;
    }
    // Sorting by x, then y, makes the picks depend only on the random draws and not on the order
    // the tiles were visited.
    std::sort(cells.begin(), cells.end(), [](const IntPair& a, const IntPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    const auto count = static_cast<int>(cells.size());
    // Start and end are drawn independently and may be the same cell.
    const IntPair first = cells[static_cast<std::size_t>(vux::Rand() % count)];
    const IntPair last = cells[static_cast<std::size_t>(vux::Rand() % count)];
    start = FloatPair{static_cast<float>(first.first), static_cast<float>(first.second)};
    end = FloatPair{static_cast<float>(last.first), static_cast<float>(last.second)};
}

std::deque<FloatPair> Disaster::BuildPath(FloatPair start, FloatPair end, const HurricaneTargets& targets,
                                          std::vector<vux::RefCounterPtr<Building>>& victims) const
{
    // The path runs from start through one point per victim, in the order chosen, and finishes at
    // end.
    std::deque<FloatPair> path{start};
    FloatPair current = start;
    HurricaneTargets sums;
    victims.clear();
    const auto& buildings = m_city->GetCityModel()->GetBuildings()->GetItems();
    // The search goes on while any target is unmet. It stops early when no wanted building is
    // left, so targets can stay unmet.
    while (sums.capacity < targets.capacity || sums.relax < targets.relax || sums.need < targets.need ||
           sums.tiles < targets.tiles) {
        vux::RefCounterPtr<Building> nearest;
        float nearestDistance = 0.0f;
        for (const auto& building : buildings) {
            if (!building->IsFullyBuilt() ||
                std::find(victims.begin(), victims.end(), building) != victims.end())
                continue;
            const int category = building->GetCategory();
            // While the tiles target is unmet, every category counts. After that, only categories
            // whose own target is unmet are wanted.
            const bool wanted = sums.tiles < targets.tiles ||
                                (category == CategoryLodging && sums.capacity < targets.capacity) ||
                                (category == CategoryRecreation && sums.relax < targets.relax) ||
                                (category == CategoryLeisure && sums.need < targets.need);
            if (!wanted)
                continue;
            const IntPair cell = building->GetPosition();
            const int w = building->GetInfo()->BuildingSizeX;
            const int h = building->GetInfo()->BuildingSizeY;
            // The footprint centre uses integer division. For example, cell (3, 4) with size 3 × 2
            // gives (9 / 2, 10 / 2) = (4, 5).
            const float dx = static_cast<float>((2 * cell.first + w) / 2) - current.first;
            const float dy = static_cast<float>((2 * cell.second + h) / 2) - current.second;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // On equal distances, the building that comes first in the list wins.
            if (!nearest || distance < nearestDistance) {
                nearest = building;
                nearestDistance = distance;
            }
        }
        if (!nearest)
            break;
        const BuildingInfo& info = *nearest->GetInfo();
        switch (nearest->GetCategory()) {
        case CategoryLodging: sums.capacity += info.economy.Capacity; break;
        case CategoryRecreation: sums.relax += info.economy.RelaxCapacity; break;
        case CategoryLeisure: sums.need += info.economy.NeedGuests; break;
        default: break;
        }
        // Every victim adds its full footprint to the tile count, whatever its category.
        sums.tiles += info.BuildingSizeX * info.BuildingSizeY;
        const IntPair cell = nearest->GetPosition();
        const float r1 = vux::RandomFraction();
        const float r2 = vux::RandomFraction();
        // The next point is random inside the victim's footprint. This is why a hurricane passing
        // its path points always lands inside each victim.
        current = FloatPair{static_cast<float>(cell.first) + static_cast<float>(info.BuildingSizeX) * r1,
                            static_cast<float>(cell.second) + static_cast<float>(info.BuildingSizeY) * r2};
        path.push_back(current);
        victims.push_back(nearest);
    }
    path.push_back(end);
    return path;
}

// [SECTION] Saved state

namespace {

// One container child named as given, holding a Ruin child per ruin in list order.
void SaveRuins(vux::XmlNode& node, const wchar_t* name, const Disaster::RuinList& ruins)
{
    vux::RefCounterPtr<vux::XmlNode> container;
    node.AddChild(name, container);
    for (const auto& ruin : ruins) {
        vux::RefCounterPtr<vux::XmlNode> item;
        container->AddChild(L"Ruin", item);
        ruin->Save(*item);
    }
}

// A missing container leaves out unchanged, and children not named itemName are skipped. Each item
// is built by make and then reads its own state from its node.
template <class Item, class Make>
void LoadList(vux::XmlNode& node, const wchar_t* name, const wchar_t* itemName, std::vector<vux::RefCounterPtr<Item>>& out,
              Make make)
{
    vux::RefCounterPtr<vux::XmlNode> container;
    if (!node.GetChild(name, container))
        return;
    for (vux::RefCounterPtr<vux::XmlNode> child = container->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != itemName)
            continue;
        vux::RefCounterPtr<Item> item = make();
        item->Load(*child);
        out.push_back(item);
    }
}

} // namespace

// m_warnedLevel is not written; Load sets it from the started level.
void Disaster::Save(vux::XmlNode& node)
{
    vux::WriteXmlValue<int>(node, L"HurricaneStarted", m_startedLevel);
    SaveRuins(node, L"InProgressRuins", m_inProgressRuins);
    SaveRuins(node, L"Ruins", m_ruins);
    vux::RefCounterPtr<vux::XmlNode> container;
    node.AddChild(L"Hurricanes", container);
    for (const auto& hurricane : m_hurricanes) {
        vux::RefCounterPtr<vux::XmlNode> item;
        container->AddChild(L"Hurricane", item);
        hurricane->Save(*item);
    }
}

// Everything is read into locals and assigned only at the end, so if a read throws, the current
// state stays as it was.
void Disaster::Load(vux::XmlNode& node)
{
    const int started = vux::ReadRequiredXmlValue<int>(node, L"HurricaneStarted");
    RuinList inProgress;
    RuinList ruins;
    HurricaneList hurricanes;
    auto makeRuin = [this] { return vux::RefCounterPtr<Ruin>(new Ruin(m_city)); };
    LoadList(node, L"InProgressRuins", L"Ruin", inProgress, makeRuin);
    LoadList(node, L"Ruins", L"Ruin", ruins, makeRuin);
    LoadList(node, L"Hurricanes", L"Hurricane", hurricanes,
             [] { return vux::RefCounterPtr<Hurricane>(new Hurricane()); });
    m_startedLevel = started;
    // The warning of a hurricane still to come sounds again after a load.
    m_warnedLevel = started;
    m_inProgressRuins = std::move(inProgress);
    m_ruins = std::move(ruins);
    m_hurricanes = std::move(hurricanes);
}

// [SECTION] City-model notifications

void Disaster::BuildingRemoved(CityModel* /*model*/, Building* building)
{
    // A removed building drops its pending ruin, so that ruin never becomes a finished ruin.
    // Finished ruins are left alone.
    std::erase_if(m_inProgressRuins, [building](const vux::RefCounterPtr<Ruin>& ruin) {
        return ruin->GetBuilding().Get() == building;
    });
}

void Disaster::StartBuild(CityModel* /*model*/, Building* building)
{
    const CellArea area = GetBuildingArea(*building);
    // Every finished ruin overlapping the new building's cells is removed, with RuinRemoved fired
    // first. The list is searched again after the event, as in UpdateRuins.
    for (std::size_t i = 0; i < m_ruins.size();) {
        vux::RefCounterPtr<Ruin> ruin = m_ruins[i];
        if (!ruin->Overlaps(area)) {
            ++i;
            continue;
        }
        FireEvent(&DisasterEventSink::RuinRemoved, this, ruin.Get());
        auto at = std::find(m_ruins.begin(), m_ruins.end(), ruin);
        if (at != m_ruins.end())
            m_ruins.erase(at);
    }
}

} // namespace CityCore
