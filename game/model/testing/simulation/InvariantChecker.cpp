// The model's invariants, checked after every update of a simulated game.
#include "model/testing/simulation/InvariantChecker.h"

#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "core/Conversions.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/buildings/Lodging.h"
#include "model/buildings/LodgingList.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/CityStatistics.h"
#include "model/city/ExpertBonus.h"
#include "model/level/BuildLicense.h"
#include "model/level/Disaster.h"
#include "model/level/Level.h"
#include "model/level/Ruin.h"
#include "model/level/TodoTask.h"
#include "model/play/PlayCity.h"
#include "model/work/BuildTask.h"
#include "model/work/ClickManagementTask.h"
#include "model/work/DecadeBuildingTask.h"
#include "model/work/DemolishTask.h"
#include "model/work/PaintTask.h"
#include "model/work/PlayActor.h"
#include "model/work/UpgradeTask.h"

namespace CityCore::sim {

namespace {

// Labels a building in report texts by its type id, converted to UTF-8, and its grid position,
// e.g. "name at 4,7".
std::string Name(const Building& building) {
    std::ostringstream out;
    out << vux::WideToUtf8(building.GetTypeId()) << " at " << building.GetPosition().first << ","
        << building.GetPosition().second;
    return out.str();
}

// NaN and infinities fail the isfinite test before the bounds are compared; 0 and 1 themselves
// pass.
bool InUnitRange(float value) { return std::isfinite(value) && value >= 0.0f && value <= 1.0f; }

} // namespace

std::string ToText(const BrokenInvariant& broken) {
    std::ostringstream out;
    out << "level " << broken.level << ", frame " << broken.frame << ": " << broken.rule << ": " << broken.detail;
    return out.str();
}

// Prints only the kept reports, at most kMaxKept, but the closing line gives the full count, so
// the result can be false even when fewer lines were printed.
bool InvariantChecker::Report(std::ostream& out) const {
    for (const BrokenInvariant& broken : m_broken) out << "broken invariant: " << ToText(broken) << "\n";
    out << "invariants checked after " << m_checks << " updates: " << m_brokenCount << " broken\n";
    return m_brokenCount == 0;
}

// The city subscription comes first; Restart then subscribes to the bank account and seeds the
// ledger, clock and footprints.
InvariantChecker::InvariantChecker(PlayCity& city) : m_city(city) {
    m_city.AddEventSink(this);
    Restart();
}

InvariantChecker::~InvariantChecker() {
    if (m_account) m_account->RemoveEventSink(this);
    m_city.RemoveEventSink(this);
}

// A loaded state may bring a new bank account, so the subscription moves only when the pointer
// changes; re-adding the same account would deliver each balance change twice and double the
// ledger sum.
void InvariantChecker::Restart() {
    BankAccount* account = m_city.GetBankAccount().Get();
    if (account != m_account) {
        if (m_account) m_account->RemoveEventSink(this);
        account->AddEventSink(this);
        m_account = account;
    }
    // The ledger restarts from the present balance: only changes announced from here on must
    // explain later balances.
    m_ledgerStart = account->GetBalance();
    m_ledgerSum = 0;
    m_lastYear = m_city.GetClock()->GetYear();
    m_lastYearTime = m_city.GetClock()->GetYearTime();
    // A solved year's bonus and tax are booked as it is solved: a loaded solved year has them, a new one has not.
    m_yearBooked = m_city.GetLevel()->LevelSolved;
    m_yearEnds = m_yearBooked ? 1 : 0;
    // Set to 1 so that the first end of the year is never reported; only a second end is.
    m_yearEndsReported = 1;
    // Old footprints are dropped, since a new level or loaded state has a different map; the
    // existing ruins are re-seeded so they do not count as ruins where nothing stood.
    m_stood.clear();
    // The ruins a loaded or restarted city already has came from buildings before it.
    for (const auto* list : {&m_city.GetDisaster()->GetRuins(), &m_city.GetDisaster()->GetInProgressRuins()})
        for (const auto& ruin : *list) {
            const CellArea& a = ruin->GetOccupiedArea();
            m_stood.emplace(a.left, a.top, a.right, a.bottom);
        }
}

// Sums every announced change; CheckMoney expects the balance to equal the start plus this sum.
void InvariantChecker::BalanceChanged(BankAccount* /*account*/, BalanceChange change) { m_ledgerSum += change.amount; }

void InvariantChecker::LevelOver(PlayCity* /*city*/) {
    const Level& level = *m_city.GetLevel();
    const bool bookedNothing = level.Bonus == 0 && level.Tax == 0;
    // An end counts unless the year was already booked and this end books no bonus and no tax.
    // E.g. a loaded solved year starts at 1; an end with bonus 0 and tax 0 leaves it at 1, while
    // one with bonus 500 raises it to 2, which CheckYearEnds then reports.
    if (!m_yearBooked || !bookedNothing) ++m_yearEnds;
    m_yearBooked = level.LevelSolved;
}

void InvariantChecker::Break(const char* rule, const std::string& detail) {
    ++m_brokenCount;
    // Every break is counted, but only the first kMaxKept are stored, which bounds memory over
    // long runs.
    if (m_broken.size() < kMaxKept) m_broken.push_back({m_level, m_frame, rule, detail});
}

void InvariantChecker::Check(std::int64_t frame) {
    ++m_checks;
    // Level and frame are set first because Break stamps them on each report.
    m_level = m_city.GetLevelIndex();
    m_frame = frame;
    CheckMoney();
    // Buildings run before disasters so that this update's footprints are in m_stood before any
    // ruin is matched against them.
    CheckBuildings();
    CheckTasks();
    CheckDisaster();
    CheckCounters();
    CheckClock();
    CheckYearEnds();
}

void InvariantChecker::CheckMoney() {
    const std::int64_t balance = m_city.GetBankAccount()->GetBalance();
    // E.g. start 1000 with announced changes of -300 and +50 expects 750; any other balance means
    // money moved without an event.
    if (balance != m_ledgerStart + m_ledgerSum) {
        std::ostringstream out;
        out << "balance " << balance << ", start " << m_ledgerStart << " plus announced changes " << m_ledgerSum;
        Break(kMoneyTraced, out.str());
    }
    const CityInfo& info = m_city.GetCityModel()->GetCityInfo();
    if (!std::isfinite(info.Attractivity) || info.Attractivity < 0.0f)
        Break(kFinite, "attractivity " + std::to_string(info.Attractivity));
}

void InvariantChecker::CheckBuildings() {
    // Maps each cell to the first building seen on it; every later building on the same cell is
    // reported once per shared cell.
    std::map<std::pair<int, int>, const Building*> cells;
    for (const auto& building : m_city.GetCityModel()->GetBuildings()->GetItems()) {
        const CellArea area = GetBuildingArea(*building);
        // Remembers every footprint seen, so a ruin that later replaces the building can be
        // matched to it.
        m_stood.emplace(area.left, area.top, area.right, area.bottom);
        const vux::RectI footprint = building->GetFootprint();
        // Footprints are half-open: right and bottom are excluded, so a 2-wide building at left 3
        // covers x 3 and 4.
        for (int x = footprint.left; x < footprint.right; ++x)
            for (int y = footprint.top; y < footprint.bottom; ++y) {
                auto [at, added] = cells.emplace(std::make_pair(x, y), building.Get());
                if (!added) {
                    std::ostringstream out;
                    out << "cell " << x << "," << y << " holds " << Name(*at->second) << " and " << Name(*building);
                    Break(kOneBuildingPerCell, out.str());
                }
            }
        // Build, demolish and paint progress must lie within 0..1; the overdue progress only has
        // to be finite.
        if (!InUnitRange(building->GetBuildState().BuildProgress) ||
            !InUnitRange(building->GetDemolishState().DemolishProgress) ||
            !InUnitRange(building->GetPaintState().PaintProgress) ||
            !std::isfinite(building->GetClickState().OverdueProgress))
            Break(kFinite, "a progress of " + Name(*building) + " outside 0 to 1");
    }
    for (const auto& item : m_city.GetCityModel()->GetLodgings()->GetItems()) {
        const auto* lodging = dynamic_cast<const Lodging*>(item.Get());
        // Entries of the lodging list that are not Lodging objects carry no guest count and are
        // skipped.
        if (!lodging) continue;
        const int guests = lodging->GetGuestCount();
        if (guests < 0 || guests > lodging->GetInfo()->economy.Capacity)
            Break(kGuestsWithinCapacity, Name(*lodging) + " has " + std::to_string(guests) + " guests for " +
                                             std::to_string(lodging->GetInfo()->economy.Capacity));
    }
    const CityInfo& info = m_city.GetCityModel()->GetCityInfo();
    // The city-wide totals are checked separately, since they are kept apart from the per-lodging
    // counts.
    if (info.GuestCount > info.Capacity)
        Break(kGuestsWithinCapacity,
              "city: " + std::to_string(info.GuestCount) + " guests for " + std::to_string(info.Capacity));
}

void InvariantChecker::CheckTasks() {
    const BuildingList& buildings = *m_city.GetCityModel()->GetBuildings();
    // Membership is tested by pointer identity with a linear scan, so a building that was removed
    // and replaced by an equal copy still fails.
    auto exists = [&](const vux::RefCounterPtr<Building>& building) {
        for (const auto& item : buildings.GetItems())
            if (item == building) return true;
        return false;
    };
    auto require = [&](const PlayTask& task, const vux::RefCounterPtr<Building>& building, const char* role) {
        // A null reference is passed over here; only a build task's missing building is reported
        // as missing, in the line above.
        if (building && !exists(building))
            Break(kReferencesExist, vux::WideToUtf8(task.GetKindName()) + " task: its " + role + " " + Name(*building) +
                                        " is not in the city");
    };
    for (const auto& task : m_city.GetActor()->GetQueue()) {
        if (const auto* build = dynamic_cast<const BuildTask*>(task.Get())) {
            if (!build->GetBuilding()) Break(kReferencesExist, "Build task without its planned building");
            require(*task, build->GetBuilding(), "planned building");
        } else if (const auto* upgrade = dynamic_cast<const UpgradeTask*>(task.Get())) {
            require(*task, upgrade->GetOldBuilding(), "building");
            require(*task, upgrade->GetNewBuilding(), "new building");
        } else if (const auto* paint = dynamic_cast<const PaintTask*>(task.Get())) {
            require(*task, paint->GetBuilding(), "building");
        } else if (const auto* demolish = dynamic_cast<const DemolishTask*>(task.Get())) {
            require(*task, demolish->GetBuilding(), "building");
        } else if (const auto* click = dynamic_cast<const ClickManagementTask*>(task.Get())) {
            require(*task, click->GetBuilding(), "building");
        } else if (const auto* decade = dynamic_cast<const DecadeBuildingTask*>(task.Get())) {
            const auto& landmark = decade->GetDecadeBuilding();
            // The task's landmark must be the very object the building office holds for its decade
            // index, not just one with the same index.
            if (!landmark || m_city.GetBuildingOffice()->GetDecadeBuilding(landmark->GetDecadeIndex()) != landmark)
                Break(kReferencesExist, "DecadeBuilding task: its landmark is not the office's");
        }
    }
    std::vector<vux::RefCounterPtr<TodoTask>> todos;
    m_city.GetLevel()->GetTodoTasks(todos);
    for (const auto& todo : todos)
        if (!todo || !todo->info) Break(kReferencesExist, "a to-do without its description");
}

void InvariantChecker::CheckDisaster() {
    const Disaster& disaster = *m_city.GetDisaster();
    const BuildingList& buildings = *m_city.GetCityModel()->GetBuildings();
    // A ruin still in progress must belong to a building that is still in the city and cover
    // exactly that building's area.
    for (const auto& ruin : disaster.GetInProgressRuins()) {
        const auto& building = ruin->GetBuilding();
        bool standing = false;
        for (const auto& item : buildings.GetItems()) standing = standing || item == building;
        if (!building || !standing)
            Break(kRuinsWhereBuildingsStood, "a ruin in progress whose building is not in the city");
        else if (!(GetBuildingArea(*building) == ruin->GetOccupiedArea()))
            Break(kRuinsWhereBuildingsStood, "a ruin in progress beside its building " + Name(*building));
    }
    for (const auto& ruin : disaster.GetRuins()) {
        const CellArea& a = ruin->GetOccupiedArea();
        // A finished ruin must match one remembered footprint on all four edges; an overlap alone
        // is not enough.
        if (!m_stood.count({a.left, a.top, a.right, a.bottom})) {
            std::ostringstream out;
            out << "a ruin at " << a.left << "," << a.top << " to " << a.right << "," << a.bottom
                << " where no building stood";
            Break(kRuinsWhereBuildingsStood, out.str());
        }
        if (!std::isfinite(ruin->GetDyingProgress())) Break(kFinite, "a ruin's dying progress");
    }
    for (const auto& hurricane : disaster.GetHurricanes()) {
        const FloatPair at = hurricane->GetPosition();
        if (!std::isfinite(at.first) || !std::isfinite(at.second)) Break(kFinite, "a hurricane's position");
    }
}

// Each counter is widened to 64 bits so that counters of different types fit in one table and one
// loop.
void InvariantChecker::CheckCounters() {
    const CityInfo& info = m_city.GetCityModel()->GetCityInfo();
    const BuildingStatistics& built = m_city.GetStatistics()->GetBuildings();
    const std::pair<const char*, std::int64_t> counters[] = {
        {"guests", info.GuestCount},
        {"capacity", info.Capacity},
        {"relax capacity", info.RelaxCapacity},
        {"buildings built", built.BuildCount},
        {"buildings upgraded", built.UpgradeCount},
        {"buildings demolished", built.DemlishCount},
        {"permits left", m_city.GetBuildLicense()->GetAvailable()},
        {"expert points", m_city.GetExpertBonus()->GetPoints()},
        {"tries", m_city.GetLevel()->TryCounter},
        {"planned tasks", m_city.GetActor()->GetTaskCount()},
    };
    for (const auto& [name, value] : counters)
        if (value < 0) Break(kNoNegativeCounter, std::string(name) + " " + std::to_string(value));
}

void InvariantChecker::CheckClock() {
    const CityClock& clock = *m_city.GetClock();
    const int year = clock.GetYear();
    const float time = clock.GetYearTime();
    // A non-finite time returns before the last-seen values are updated, so the next finite
    // reading is compared with the last finite one.
    if (!std::isfinite(time)) {
        Break(kFinite, "the year time");
        return;
    }
    // Compares year first, then time within the year: year 3 at 10 s after year 3 at 12 s breaks
    // the rule, while year 4 at 0 s after year 3 at 12 s does not.
    if (year < m_lastYear || (year == m_lastYear && time < m_lastYearTime)) {
        std::ostringstream out;
        out << "year " << year << " at " << time << " s after year " << m_lastYear << " at " << m_lastYearTime << " s";
        Break(kClockMonotonic, out.str());
    }
    m_lastYear = year;
    m_lastYearTime = time;
}

void InvariantChecker::CheckYearEnds() {
    // Reports each rise above the last reported count once, naming the bonus and tax booked by the
    // latest end.
    if (m_yearEnds <= m_yearEndsReported) return;
    m_yearEndsReported = m_yearEnds;
    const Level& level = *m_city.GetLevel();
    std::ostringstream out;
    out << "year " << m_city.GetClock()->GetYear() << " ended " << m_yearEnds
        << " times since it began or was loaded; the last end booked bonus " << level.Bonus << " and tax " << level.Tax;
    Break(kYearEndsOnce, out.str());
}

} // namespace CityCore::sim
