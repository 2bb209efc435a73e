// The greedy simulated player: to-dos first, then goals, upgrades and clearing when ground runs out
#include "model/testing/simulation/GreedyPolicy.h"

// [SECTION] Level start and frame
// [SECTION] Colours and services
// [SECTION] To-dos
// [SECTION] Goals
// [SECTION] Orders

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

#include "model/base/EnumNames.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/BuildingPredicate.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/content/AvailableBuildingsPredicate.h"
#include "model/level/BuildLicense.h"
#include "model/level/BuildingTodoVerifier.h"
#include "model/level/Level.h"
#include "model/level/TodoTask.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/work/DemolishTask.h"
#include "model/work/PlayActor.h"
#include "model/work/UpgradeTask.h"

namespace CityCore::sim {

namespace {

constexpr int kNearbyDistance = 4;
constexpr int kRed = 1;
// Money put into beds comes back over the following levels: the days beyond the year's end that such an
// investment may take to pay its price back.
constexpr double kInvestDays = 70;
// Relax capacity spare beyond the beds that makes beds worth buying for money.
constexpr int kSpareRelax = 30;
// The profit days the character works on a landmark's part, and how many times the missing price the city's
// profit until the latest start must come to before the goals may spend what the part needs.
constexpr double kLandmarkDays = 20;
constexpr double kLandmarkSaving = 1.25;

int Stars(float attractivity) {
    if (attractivity <= 0) return 0;
    if (attractivity >= 100) return 5;
    return static_cast<int>(attractivity) / 20;
}

bool MatchesTarget(const TodoTask& task, const BuildingInfo& type) {
    if (task.HasCategory) return task.Category == 3 || task.Category == type.BuildingCategory;
    return task.BuildingName == type.InternalName;
}

bool IsBusy(PlayActor& actor, const Building& b) {
    return actor.HasDemolishTaskFor(b) || actor.HasUpgradeTaskFor(b) || actor.HasPaintTaskFor(b);
}

// An upgrade keeps the old colour: a building without one becomes a type that stays closed until painted. Under
// the city screen's rules no player could paint it, for the screen opens no popup on a building that is not
// ready.
bool LeavesUnpainted(const PlacementOracle& oracle, const Building& building) {
    if (!oracle.IsStreetInFrontRequired() || building.GetPaintState().Color != ColorNone) return false;
    vux::RefCounterPtr<BuildingInfo> next;
    return BuildingInfoFactory::Instance().FindInfo(building.GetInfo()->upgrade.UpgradeWithBuilding, next) &&
           next->paint.PaintPossible;
}

// What a type gives per cell of the ground it uses up: beds, relax capacity or rent.
double ValuePerCell(const PlacementOracle& oracle, const BuildingInfo& type) {
    double value = 0;
    switch (type.BuildingCategory) {
    case CategoryLodging:
        value = type.economy.Capacity * static_cast<double>(type.economy.CapacityIncome);
        break;
    case CategoryRecreation:
        value = type.economy.RelaxCapacity;
        break;
    default:
        value = static_cast<double>(type.economy.Rent);
        break;
    }
    return value / oracle.GroundCost(type);
}

} // namespace

// [SECTION] Level start and frame

void GreedyPolicy::OnLevelStart(SimDriver& driver) {
    PlayCity& city = driver.GetCity();
    m_verifiers.clear();
    m_families.clear();
    m_nextThink = 0;
    m_waiting = false;
    m_moneyWaits = 0;
    std::vector<vux::RefCounterPtr<TodoTask>> tasks;
    city.GetLevel()->GetTodoTasks(tasks);
    for (const auto& task : tasks) {
        vux::RefCounterPtr<TodoVerifier> verifier;
        CreateTodoVerifier(task, city.GetLevelIndex(), &city, verifier);
        if (verifier) m_verifiers.push_back(verifier);
    }
}

void GreedyPolicy::OnFrame(SimDriver& driver) {
    if (driver.GetLevelTime() < m_nextThink) return;
    m_nextThink = driver.GetLevelTime() + m_thinkInterval;
    Think(driver);
}

bool GreedyPolicy::Think(SimDriver& driver) {
    PlayCity& city = driver.GetCity();
    if (driver.GetOracle().GetDecade() != city.GetLevel()->GetDecade())
        driver.GetOracle().ReadGround(city.GetLevel()->GetDecade());
    KeepRedevelopedPlot(driver);
    Tend(driver);
    PaintUnpainted(driver);
    PlayActor& actor = *city.GetActor();
    if (actor.GetTaskCount() >= actor.GetMaxPlannedTasks()) return false;
    m_shortOfMoney = false;
    bool ordered = false;
    if (m_plansAhead) {
        // The other to-dos and the goals spend only what the landmark's part leaves; the guests and the stars
        // are not saved for, as what buys them is needed whenever the part is ordered.
        m_reserve = LandmarkReserve(driver);
        ordered = WorkOnTodos(driver);
        if (!ordered) {
            const CityInfo& info = city.GetCityModel()->GetCityInfo();
            const Level& level = *city.GetLevel();
            if (info.GuestCount < level.GetGuestsGoal() ||
                Stars(info.Attractivity) < Stars(level.GetAttractivityGoal()))
                m_reserve = 0;
            ordered = WorkOnGoals(driver);
        }
        m_reserve = 0;
    } else {
        Level& level = *city.GetLevel();
        // The daily income goal is shown with the to-dos, and waits with them.
        ordered = level.AreGoalsReached() ? WorkOnTodos(driver) || WorkOnGoals(driver) : WorkOnGoals(driver);
    }
    if (ordered) {
        m_waiting = false;
    } else if (m_shortOfMoney && !m_waiting) {
        m_waiting = true;
        ++m_moneyWaits;
    }
    return ordered;
}

std::int64_t GreedyPolicy::Spendable(PlayCity& city) const { return city.GetBankAccount()->GetBalance() - m_reserve; }

std::int64_t GreedyPolicy::LandmarkReserve(SimDriver& driver) const {
    PlayCity& city = driver.GetCity();
    const bool open = std::any_of(m_verifiers.begin(), m_verifiers.end(), [](const auto& verifier) {
        return !verifier->IsDone() && verifier->GetTask()->IsDecadeBuildingTask();
    });
    if (!open || city.GetActor()->HasDecadeBuildingTask()) return 0;
    auto landmark = city.GetBuildingOffice()->GetDecadeBuilding(city.GetLevel()->GetDecade());
    if (!landmark) return 0;
    const std::int64_t cost = landmark->GetNextPartCost();
    const std::int64_t gap = cost - city.GetBankAccount()->GetBalance();
    if (gap <= 0) return 0;
    // The part takes the character many profit days: saved for when the city's income, at its pace, would
    // gather the price only close to the latest start.
    const CityClock& clock = *city.GetClock();
    const double daysLeft = (clock.GetYearLength() - clock.GetYearTime()) / clock.GetDayDuration();
    const double profit = static_cast<double>(city.GetCityModel()->GetCityInfo().GetNonNegativeProfit());
    if (profit * (daysLeft - kLandmarkDays) > static_cast<double>(gap) * kLandmarkSaving) return 0;
    return cost;
}

void GreedyPolicy::KeepRedevelopedPlot(SimDriver& driver) {
    if (!m_redevelopFor) return;
    // The oracle lifts it for a plot the player cannot reach.
    if (driver.GetOracle().GetReserved().IsEmpty()) {
        m_redevelopFor = nullptr;
        return;
    }
    // Kept until a building stands on it and nothing is being cleared.
    bool clearing = false;
    for (const auto& task : driver.GetCity().GetActor()->GetQueue())
        clearing = clearing || dynamic_cast<DemolishTask*>(task.Get()) != nullptr;
    bool covered = false;
    for (const auto& b : driver.GetCity().GetCityModel()->GetBuildings()->GetItems()) {
        const vux::RectI r = b->GetFootprint();
        covered = covered || (r.left < m_redevelopAt.right && m_redevelopAt.left < r.right &&
                              r.top < m_redevelopAt.bottom && m_redevelopAt.top < r.bottom);
    }
    if (covered && !clearing) {
        m_redevelopFor = nullptr;
        driver.GetOracle().Reserve(vux::RectI(), nullptr);
    }
}

// [SECTION] Colours and services

void GreedyPolicy::Tend(SimDriver& driver) {
    ChooseColors(driver);
    PayServices(driver);
}

int GreedyPolicy::OpenColor() const {
    for (const auto& verifier : m_verifiers) {
        if (verifier->IsDone()) continue;
        for (const TodoTask* t = verifier->GetTask().Get(); t; t = t->SubTask.Get())
            if (t->HasColor) return t->Color;
    }
    return kRed;
}

void GreedyPolicy::ChooseColors(SimDriver& driver) {
    // Choosing may change the list; walk a copy.
    const auto buildings = driver.GetCity().GetCityModel()->GetBuildings()->GetItems();
    for (const auto& building : buildings)
        if (building->GetPaintState().IsWaitingForColor())
            driver.ChooseColor(building, static_cast<BuildingColor>(OpenColor()));
}

void GreedyPolicy::PaintUnpainted(SimDriver& driver) {
    PlayCity& city = driver.GetCity();
    // An upgrade keeps the old colour, and a type that had none stays closed
    // until it is painted.
    PlayActor& actor = *city.GetActor();
    // Orders given through the screens reach the queue later: no more of them than it has room for now.
    int room = actor.GetMaxPlannedTasks() - actor.GetTaskCount();
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems()) {
        if (room <= 0 || actor.GetTaskCount() >= actor.GetMaxPlannedTasks()) break;
        if (b->IsFullyBuilt() && !b->IsPaintedEnough() && !b->GetPaintState().IsWaitingForColor() &&
            b->GetPaintState().ColorInProgress == ColorNone && !IsBusy(actor, *b) &&
            b->GetInfo()->paint.PaintCost <= city.GetBankAccount()->GetBalance()) {
            driver.OrderPaint(b, static_cast<BuildingColor>(OpenColor()));
            --room;
        }
    }
}

void GreedyPolicy::PayServices(SimDriver& driver) {
    PlayCity& city = driver.GetCity();
    const BuildingClickManagmentPredicate pending(false);
    // Firing may change the list; walk a copy.
    const auto buildings = city.GetCityModel()->GetBuildings()->GetItems();
    for (const auto& building : buildings)
        if (pending.Matches(*building) && !building->GetClickState().ManagementStarted &&
            building->GetClickState().GetCost() <= city.GetBankAccount()->GetBalance())
            driver.AcceptService(building);
}

// [SECTION] To-dos

const std::vector<std::wstring>& GreedyPolicy::Family(const std::set<std::wstring>& names) const {
    const auto known = m_families.find(names);
    if (known != m_families.end()) return known->second;
    std::vector<std::wstring> out(names.begin(), names.end());
    for (const auto& info : BuildingInfoFactory::Instance().GetAll())
        for (const auto& name : names)
            if (IsInUpgradeFamily(info->InternalName, name)) out.push_back(info->InternalName);
    return m_families.emplace(names, std::move(out)).first->second;
}

bool GreedyPolicy::NeededForTodo(const BuildingInfo& type) const {
    for (const auto& verifier : m_verifiers) {
        const TodoTask& task = *verifier->GetTask();
        if (verifier->IsDone()) continue;
        if (task.Action == TodoTask::kActionUpgrade && !task.HasCategory && task.BuildingName == type.InternalName)
            return true;
        // The buildings an open to-do must be placed near stay as well.
        const auto& nearby = Family(task.Nearby);
        if (std::find(nearby.begin(), nearby.end(), type.InternalName) != nearby.end()) return true;
    }
    return false;
}

int GreedyPolicy::PendingFor(PlayCity& city, const TodoTask& task) const {
    int pending = 0;
    for (const auto& building : city.GetCityModel()->GetBuildings()->GetItems())
        if (building->GetBuildState().BuildProgress < 1.0f && MatchesTarget(task, *building->GetInfo())) ++pending;
    return pending;
}

bool GreedyPolicy::WorkOnTodos(SimDriver& driver) {
    for (const auto& verifier : m_verifiers)
        if (!verifier->IsDone() && WorkOnTodo(driver, *verifier)) return true;
    return false;
}

bool GreedyPolicy::WorkOnTodo(SimDriver& driver, TodoVerifier& verifier) {
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    const TodoTask& task = *verifier.GetTask();
    const std::int64_t balance = Spendable(city);

    if (task.IsDecadeBuildingTask()) {
        auto landmark = city.GetBuildingOffice()->GetDecadeBuilding(city.GetLevel()->GetDecade());
        if (!landmark || actor.HasDecadeBuildingTask()) return false;
        if (landmark->GetNextPartCost() > city.GetBankAccount()->GetBalance()) {
            m_shortOfMoney = true;
            return false;
        }
        return driver.OrderDecadePart(landmark);
    }

    auto* building = dynamic_cast<BuildingTodoVerifier*>(&verifier);
    if (!building) return false;
    const auto& items = city.GetCityModel()->GetBuildings()->GetItems();

    if (task.Action == TodoTask::kActionUpgrade) {
        for (const auto& b : items) {
            const BuildingInfo& type = *b->GetInfo();
            if (!b->IsFullyBuilt() || !MatchesTarget(task, type) || IsBusy(actor, *b) ||
                !city.GetBuildingOffice()->IsUpgradeAvailable(type) || LeavesUnpainted(driver.GetOracle(), *b))
                continue;
            if (type.upgrade.UpgradeCost > balance) {
                m_shortOfMoney = true;
                continue;
            }
            driver.OrderUpgrade(b);
            return true;
        }
        return false;
    }

    if (task.Action == TodoTask::kActionPaint) {
        for (const auto& b : items) {
            const BuildingInfo& type = *b->GetInfo();
            if (!b->IsFullyBuilt() || !type.paint.PaintPossible || !MatchesTarget(task, type) || IsBusy(actor, *b) ||
                b->GetPaintState().Color == task.Color)
                continue;
            if (type.paint.PaintCost > balance) {
                m_shortOfMoney = true;
                continue;
            }
            driver.OrderPaint(b, task.Color);
            return true;
        }
        return false;
    }

    if (building->GetRemainingCount() - PendingFor(city, task) <= 0) return false;
    if (!task.Nearby.empty()) {
        // Near a type the city no longer has: build one of it first.
        const auto& nearby = Family(task.Nearby);
        const bool present = std::any_of(items.begin(), items.end(), [&](const auto& b) {
            return std::find(nearby.begin(), nearby.end(), b->GetTypeId()) != nearby.end();
        });
        if (!present) {
            for (const auto& name : task.Nearby) {
                vux::RefCounterPtr<BuildingInfo> type;
                if (!BuildingInfoFactory::Instance().FindInfo(name, type) ||
                    !city.GetBuildingOffice()->IsAvailable(*type))
                    continue;
                if (Build(driver, type, nullptr)) return true;
                // A full town: clear older ground of its category for it.
                const vux::RefCounterPtr<TodoTask> anywhere(new TodoTask());
                return type->build.BuildingCost <= balance && MakeRoomFor(driver, *type, *anywhere);
            }
            return false;
        }
    }
    BuildingInfoList candidates;
    if (!task.HasCategory) {
        vux::RefCounterPtr<BuildingInfo> type;
        if (!BuildingInfoFactory::Instance().FindInfo(task.BuildingName, type)) return false;
        candidates.push_back(type);
    } else {
        city.GetBuildingOffice()->GetAvailableBuildings(candidates, task.Category);
    }
    for (const auto& type : candidates)
        if (city.GetBuildingOffice()->IsAvailable(*type) && Build(driver, type, &task)) return true;
    // No ground left: clear a spot for the cheapest candidate.
    for (const auto& type : candidates)
        if (city.GetBuildingOffice()->IsAvailable(*type) && type->build.BuildingCost <= balance)
            return MakeRoomFor(driver, *type, task);
    return false;
}

// [SECTION] Goals

bool GreedyPolicy::WorkOnGoals(SimDriver& driver) {
    PlayCity& city = driver.GetCity();
    Level& level = *city.GetLevel();
    const CityInfo& info = city.GetCityModel()->GetCityInfo();
    const int guestsGoal = level.GetGuestsGoal();
    const int starsGoal = Stars(level.GetAttractivityGoal());
    // The totals count finished buildings only: one goal order at a time, or
    // the player orders again what is already on its way.
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems())
        if (b->GetBuildState().BuildProgress < 1.0f) return false;
    for (const auto& task : city.GetActor()->GetQueue())
        if (dynamic_cast<UpgradeTask*>(task.Get()) || dynamic_cast<DemolishTask*>(task.Get())) return false;

    // Guests fill only with recreation; keep relax capacity level with beds.
    if (info.GuestCount < guestsGoal) {
        if (info.Capacity < guestsGoal && info.RelaxCapacity >= info.Capacity)
            return BuildForCategory(driver, CategoryLodging);
        if (info.RelaxCapacity < guestsGoal || info.RelaxCapacity < info.Capacity)
            return BuildForCategory(driver, CategoryRecreation);
        return BuildForCategory(driver, CategoryLodging);
    }
    if (Stars(info.Attractivity) < starsGoal) {
        if (BuildForCategory(driver, CategoryRecreation)) return true;
        // Stars are relax capacity over beds: fewer beds serve as well, while
        // the guests goal still holds.
        return ShedBeds(driver, info.Capacity - guestsGoal);
    }
    if (!level.IsDailyIncomeGoalReached()) {
        if (BuildForCategory(driver, CategoryLeisure)) return true;
        // Without permits only upgrades raise the income.
        if (city.GetBuildLicense()->GetAvailable() <= 0)
            return UpgradeForCategory(driver, CategoryLodging) || UpgradeForCategory(driver, CategoryLeisure) ||
                   UpgradeForCategory(driver, CategoryRecreation);
        if (info.GuestCount >= info.Capacity && info.RelaxCapacity >= info.Capacity)
            return BuildForCategory(driver, CategoryLodging);
        return BuildForCategory(driver, CategoryRecreation);
    }
    // Only money is missing: rent comes at once where guests are spare.
    if (city.GetBankAccount()->GetBalance() >= level.GetBankAccountGoal()) return false;
    return m_plansAhead ? BuildForMoney(driver) : BuildForCategory(driver, CategoryLeisure);
}

bool GreedyPolicy::BuildForMoney(SimDriver& driver) {
    PlayCity& city = driver.GetCity();
    const CityInfo& info = city.GetCityModel()->GetCityInfo();
    const CityClock& clock = *city.GetClock();
    // A building bought for money must earn its price back well before the
    // year ends, or it only puts the goal further off.
    const double daysLeft = (clock.GetYearLength() - clock.GetYearTime()) / clock.GetDayDuration();
    int leisureNeed = 0;
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems())
        if (b->GetCategory() == CategoryLeisure) leisureNeed += b->GetInfo()->economy.NeedGuests;
    BuildingInfoList menu;
    city.GetBuildingOffice()->GetAvailableBuildings(menu, CategoryLeisure);
    std::stable_sort(menu.begin(), menu.end(), [](const auto& a, const auto& b) {
        return a->build.BuildingCost * b->economy.Rent < b->build.BuildingCost * a->economy.Rent;
    });
    for (const auto& type : menu) {
        if (!city.GetBuildingOffice()->IsAvailable(*type) || type->economy.Rent <= 0 ||
            leisureNeed + type->economy.NeedGuests > info.GuestCount ||
            static_cast<double>(type->build.BuildingCost) > static_cast<double>(type->economy.Rent) * daysLeft / 2)
            continue;
        if (Build(driver, type, nullptr)) return true;
    }
    if (Redevelop(driver, CategoryLeisure, menu, daysLeft / 2)) return true;
    return InvestInBeds(driver, daysLeft + kInvestDays);
}

bool GreedyPolicy::InvestInBeds(SimDriver& driver, double paybackDays) {
    PlayCity& city = driver.GetCity();
    const CityInfo& info = city.GetCityModel()->GetCityInfo();
    // Guests fill beds up to the relax capacity: spare relax capacity makes new beds pay at once.
    if (info.RelaxCapacity < info.Capacity + kSpareRelax) return false;
    BuildingInfoList menu;
    city.GetBuildingOffice()->GetAvailableBuildings(menu, CategoryLodging);
    return Redevelop(driver, CategoryLodging, menu, paybackDays);
}

// [SECTION] Orders

bool GreedyPolicy::BuildForCategory(SimDriver& driver, int category) {
    PlayCity& city = driver.GetCity();
    const CityInfo& info = city.GetCityModel()->GetCityInfo();
    const std::int64_t balance = Spendable(city);
    BuildingInfoList menu;
    city.GetBuildingOffice()->GetAvailableBuildings(menu, static_cast<BuildingCategory>(category));
    // Ground is the scarce good once money flows: the most per cell among the
    // types that leave half the balance, then the cheaper ones.
    std::stable_sort(menu.begin(), menu.end(), [&](const auto& a, const auto& b) {
        const bool aEasy = a->build.BuildingCost * 2 <= balance;
        const bool bEasy = b->build.BuildingCost * 2 <= balance;
        if (aEasy != bEasy) return aEasy;
        return ValuePerCell(driver.GetOracle(), *a) > ValuePerCell(driver.GetOracle(), *b);
    });
    int leisureNeed = 0;
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems())
        if (b->GetCategory() == CategoryLeisure) leisureNeed += b->GetInfo()->economy.NeedGuests;
    const int starsGoal = Stars(city.GetLevel()->GetAttractivityGoal());
    for (const auto& type : menu) {
        if (!city.GetBuildingOffice()->IsAvailable(*type)) continue;
        // More beds than relax capacity would cost the stars the level asks for.
        if (category == CategoryLodging && starsGoal > 0) {
            const int beds = info.Capacity + type->economy.Capacity;
            const int stars = info.RelaxCapacity >= beds
                                  ? 5
                                  : Stars(static_cast<float>(info.RelaxCapacity) * 100.0f / static_cast<float>(beds));
            if (stars < starsGoal) return BuildForCategory(driver, CategoryRecreation);
        }
        // A leisure building that would close at once earns nothing.
        if (category == CategoryLeisure && leisureNeed + type->economy.NeedGuests > info.GuestCount) continue;
        if (Build(driver, type, nullptr)) return true;
    }
    if (UpgradeForCategory(driver, category)) return true;
    return DemolishIdleBuilding(driver) || ReplaceWeakest(driver, category, menu) || Redevelop(driver, category, menu);
}

bool GreedyPolicy::Redevelop(SimDriver& driver, int category, const BuildingInfoList& menu, double paybackDays) {
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    PlacementOracle& oracle = driver.GetOracle();
    const std::int64_t balance = Spendable(city);
    // One plot at a time.
    if (m_redevelopFor || city.GetBuildLicense()->GetAvailable() <= 0) return false;
    for (const auto& task : actor.GetQueue())
        if (dynamic_cast<DemolishTask*>(task.Get())) return false;
    // Beds, relax capacity or rent.
    auto capacity = [category](const BuildingInfo& type) -> std::int64_t {
        return category == CategoryLodging      ? type.economy.Capacity
               : category == CategoryRecreation ? type.economy.RelaxCapacity
                                                : type.economy.Rent;
    };
    const CityInfo& cityInfo = city.GetCityModel()->GetCityInfo();
    int leisureNeed = 0;
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems())
        if (b->GetCategory() == CategoryLeisure) leisureNeed += b->GetInfo()->economy.NeedGuests;
    // The most per cell of ground among the types the money allows (a shop that the guests keep open).
    vux::RefCounterPtr<BuildingInfo> best;
    for (const auto& type : menu)
        if (city.GetBuildingOffice()->IsAvailable(*type) && type->build.CanBuildOnLand &&
            type->build.BuildingCost * (category == CategoryLeisure ? 1 : 2) <= balance &&
            (category != CategoryLeisure || leisureNeed + type->economy.NeedGuests <= cityInfo.GuestCount) &&
            (!best || capacity(*type) * oracle.GroundCost(*best) > capacity(*best) * oracle.GroundCost(*type)))
            best = type;
    if (!best) return false;
    const int year = city.GetClock()->GetYear();
    const auto& items = city.GetCityModel()->GetBuildings()->GetItems();
    // A plot is worth clearing when the older buildings on it, of the category or shops (for beds), hold at
    // most two thirds of what the new one holds; of those plots, the one that gains most, then loses the least
    // rent.
    std::vector<vux::RefCounterPtr<Building>> chosen;
    std::int64_t chosenGain = 0;
    std::int64_t chosenRent = 0;
    for (const auto& anchor : items) {
        const vux::RectI site = anchor->GetFootprint();
        for (int i0 = site.left - best->BuildingSizeX + 1; i0 < site.right; ++i0) {
            const IntPair at{i0, site.top};
            if (oracle.IsStreetInFrontRequired() && !oracle.HasStreetInFront(*best, at)) continue;
            bool ok = true;
            for (int i = at.first; i < at.first + best->BuildingSizeX && ok; ++i)
                for (int j = at.second; j < at.second + best->BuildingSizeY && ok; ++j)
                    ok = oracle.GetKind({i, j}) == CellKind::Land;
            const vux::RectI w(at.first, at.second, at.first + best->BuildingSizeX, at.second + best->BuildingSizeY);
            std::vector<vux::RefCounterPtr<Building>> victims;
            std::int64_t lost = 0;
            int bedsLost = 0;
            int relaxLost = 0;
            std::int64_t rent = 0;
            std::int64_t cost = best->build.BuildingCost;
            for (const auto& b : items) {
                if (!ok) break;
                const vux::RectI r = b->GetFootprint();
                if (!(r.left < w.right && w.left < r.right && r.top < w.bottom && w.top < r.bottom)) continue;
                const BuildingInfo& info = *b->GetInfo();
                const bool mayGo = info.BuildingCategory == category ||
                                   (category == CategoryLodging && info.BuildingCategory != CategoryLodging);
                ok = mayGo && b->IsFullyBuilt() && !IsBusy(actor, *b) && info.demolish.DemolishPossible &&
                     !NeededForTodo(info) && b->GetBuildState().BuildStartTime.Year < year;
                lost += capacity(info);
                bedsLost += info.economy.Capacity;
                relaxLost += info.economy.RelaxCapacity;
                rent += info.economy.Rent;
                cost += info.demolish.DemolishCost;
                victims.push_back(b);
            }
            const std::int64_t gain = capacity(*best) - lost;
            // Relax capacity goes only where it stays above the beds.
            if (relaxLost > 0 && cityInfo.RelaxCapacity - relaxLost + best->economy.RelaxCapacity <
                                     cityInfo.Capacity - bedsLost + best->economy.Capacity)
                continue;
            // Bought for money: the price back within the days given, from the nights of the new beds less the
            // rent lost, or from the rent gained.
            if (paybackDays > 0) {
                const double daily = category == CategoryLodging
                                         ? static_cast<double>(gain * best->economy.CapacityIncome - rent)
                                         : static_cast<double>(gain);
                if (static_cast<double>(cost) > daily * paybackDays) continue;
            }
            if (!ok || victims.empty() || lost * 3 > capacity(*best) * 2 || cost > balance ||
                static_cast<int>(victims.size()) > actor.GetMaxPlannedTasks() - actor.GetTaskCount())
                continue;
            if (chosen.empty() || gain > chosenGain || (gain == chosenGain && rent < chosenRent)) {
                chosen = victims;
                chosenGain = gain;
                chosenRent = rent;
                m_redevelopAt = w;
            }
        }
    }
    if (chosen.empty()) return false;
    oracle.Reserve(m_redevelopAt, best.Get());
    m_redevelopFor = best;
    for (const auto& b : chosen) driver.OrderDemolish(b);
    return true;
}

bool GreedyPolicy::ReplaceWeakest(SimDriver& driver, int category, const BuildingInfoList& menu) {
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    if (city.GetBuildLicense()->GetAvailable() <= 0 && category == CategoryLeisure) return false;
    for (const auto& task : actor.GetQueue())
        if (dynamic_cast<DemolishTask*>(task.Get())) return false;
    // The best type the money allows; a building worth less than half of it
    // per cell, whose ground would take it, makes way.
    vux::RefCounterPtr<BuildingInfo> best;
    for (const auto& type : menu)
        if (city.GetBuildingOffice()->IsAvailable(*type) && type->build.CanBuildOnLand &&
            type->build.BuildingCost * 2 <= Spendable(city) &&
            (!best || ValuePerCell(driver.GetOracle(), *type) > ValuePerCell(driver.GetOracle(), *best)))
            best = type;
    if (!best) return false;
    vux::RefCounterPtr<Building> weakest;
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems()) {
        const BuildingInfo& type = *b->GetInfo();
        // A building of this year may count for a to-do, and was bought with this year's money.
        if (type.BuildingCategory != category || !b->IsFullyBuilt() || IsBusy(actor, *b) ||
            b->GetBuildState().BuildStartTime.Year >= city.GetClock()->GetYear() || !type.demolish.DemolishPossible ||
            NeededForTodo(type) ||
            ValuePerCell(driver.GetOracle(), type) * 2 > ValuePerCell(driver.GetOracle(), *best) ||
            type.demolish.DemolishCost > Spendable(city))
            continue;
        if (weakest && ValuePerCell(driver.GetOracle(), type) >= ValuePerCell(driver.GetOracle(), *weakest->GetInfo()))
            continue;
        if (driver.GetOracle().FitsAfterRemoving(*best, *b)) weakest = b;
    }
    if (!weakest) return false;
    driver.OrderDemolish(weakest);
    return true;
}

bool GreedyPolicy::MakeRoomFor(SimDriver& driver, const BuildingInfo& type, const TodoTask& task) {
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    // A place away from something is left to plots that exist; a place near
    // something is cleared right beside it.
    if (!task.Faraway.empty()) return false;
    const auto& nearby = Family(task.Nearby);
    for (const auto& queued : actor.GetQueue())
        if (dynamic_cast<DemolishTask*>(queued.Get())) return false;
    const int year = city.GetClock()->GetYear();
    const CityInfo& cityInfo = city.GetCityModel()->GetCityInfo();
    const int spareCapacity = cityInfo.Capacity - std::max(city.GetLevel()->GetGuestsGoal(), 0);
    vux::RefCounterPtr<Building> victim;
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems()) {
        const BuildingInfo& info = *b->GetInfo();
        if (NeededForTodo(info)) continue;
        // Buildings of this year may count for the level's to-dos; another
        // category's building would take its guests or relax capacity along,
        // though a shop, or beds the guests goal can spare, may give way for a
        // place near something.
        const bool spareBeds = info.BuildingCategory == CategoryLodging && info.economy.Capacity <= spareCapacity;
        const bool mayGo = info.BuildingCategory == type.BuildingCategory ||
                           (!nearby.empty() && (info.BuildingCategory == CategoryLeisure || spareBeds));
        if (!mayGo || !b->IsFullyBuilt() || IsBusy(actor, *b) || !info.demolish.DemolishPossible ||
            b->GetBuildState().BuildStartTime.Year >= year || info.demolish.DemolishCost > Spendable(city))
            continue;
        if (victim && ValuePerCell(driver.GetOracle(), info) >= ValuePerCell(driver.GetOracle(), *victim->GetInfo()))
            continue;
        // Right beside what it must be near; a building of the type's category that holds much more than the
        // type (a large park for a fountain) costs the city more than the to-do is worth.
        const bool muchMore = info.BuildingCategory == type.BuildingCategory &&
                              ValuePerCell(driver.GetOracle(), info) * driver.GetOracle().GroundCost(info) >
                                  2 * ValuePerCell(driver.GetOracle(), type) * driver.GetOracle().GroundCost(type);
        if (!nearby.empty() && (std::find(nearby.begin(), nearby.end(), info.InternalName) != nearby.end() ||
                                driver.GetOracle().DistanceToNearest(info, b->GetPosition(), nearby) > 1 || muchMore))
            continue;
        if (driver.GetOracle().FitsAfterRemoving(type, *b)) victim = b;
    }
    if (victim) {
        driver.OrderDemolish(victim);
        return true;
    }
    if (!nearby.empty()) return false;
    // A large type needs several small buildings gone: windows anchored at
    // each older building, all of whose buildings are older and few.
    const auto& items = city.GetCityModel()->GetBuildings()->GetItems();
    const int guestsGoal = std::max(city.GetLevel()->GetGuestsGoal(), 0);
    std::vector<vux::RefCounterPtr<Building>> best;
    for (const auto& anchor : items) {
        const IntPair at = anchor->GetPosition();
        int bedsLost = 0;
        int relaxLost = 0;
        bool ok = !driver.GetOracle().IsStreetInFrontRequired() || driver.GetOracle().HasStreetInFront(type, at);
        for (int i = at.first; i < at.first + type.BuildingSizeX && ok; ++i)
            for (int j = at.second; j < at.second + type.BuildingSizeY && ok; ++j) {
                const CellKind kind = driver.GetOracle().GetKind({i, j});
                ok = (kind == CellKind::Land && type.build.CanBuildOnLand) ||
                     (kind == CellKind::Beach && type.build.CanBuildOnBeach);
            }
        std::vector<vux::RefCounterPtr<Building>> victims;
        const vux::RectI w(at.first, at.second, at.first + type.BuildingSizeX, at.second + type.BuildingSizeY);
        for (const auto& b : items) {
            if (!ok) break;
            const vux::RectI r = b->GetFootprint();
            if (!(r.left < w.right && w.left < r.right && r.top < w.bottom && w.top < r.bottom)) continue;
            const BuildingInfo& info = *b->GetInfo();
            ok = b->IsFullyBuilt() && !IsBusy(actor, *b) && info.demolish.DemolishPossible && !NeededForTodo(info) &&
                 b->GetBuildState().BuildStartTime.Year < year;
            bedsLost += info.economy.Capacity;
            relaxLost += info.economy.RelaxCapacity;
            victims.push_back(b);
        }
        // Beds and relax capacity go only where the guests goal can spare them.
        const int beds = cityInfo.Capacity - bedsLost + type.economy.Capacity;
        const int relax = cityInfo.RelaxCapacity - relaxLost + type.economy.RelaxCapacity;
        ok = ok && (bedsLost == 0 || beds >= guestsGoal) && (relaxLost == 0 || relax >= beds);
        if (ok && !victims.empty() && (best.empty() || victims.size() < best.size())) best = victims;
    }
    if (best.empty() || static_cast<int>(best.size()) > actor.GetMaxPlannedTasks() - actor.GetTaskCount()) return false;
    for (const auto& b : best) driver.OrderDemolish(b);
    return true;
}

bool GreedyPolicy::ShedBeds(SimDriver& driver, int spare) {
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    vux::RefCounterPtr<Building> smallest;
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems()) {
        const BuildingInfo& type = *b->GetInfo();
        if (type.BuildingCategory != CategoryLodging || !b->IsFullyBuilt() || IsBusy(actor, *b) ||
            !type.demolish.DemolishPossible || NeededForTodo(type) || type.economy.Capacity > spare ||
            type.demolish.DemolishCost > Spendable(city))
            continue;
        if (!smallest || type.economy.Capacity < smallest->GetInfo()->economy.Capacity) smallest = b;
    }
    if (!smallest) return false;
    driver.OrderDemolish(smallest);
    return true;
}

bool GreedyPolicy::UpgradeForCategory(SimDriver& driver, int category) {
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems()) {
        const BuildingInfo& type = *b->GetInfo();
        if (type.BuildingCategory != category || !b->IsFullyBuilt() || IsBusy(actor, *b) ||
            !city.GetBuildingOffice()->IsUpgradeAvailable(type) || LeavesUnpainted(driver.GetOracle(), *b))
            continue;
        if (type.upgrade.UpgradeCost > Spendable(city)) {
            m_shortOfMoney = true;
            continue;
        }
        driver.OrderUpgrade(b);
        return true;
    }
    return false;
}

bool GreedyPolicy::DemolishIdleBuilding(SimDriver& driver) {
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    for (const auto& b : city.GetCityModel()->GetBuildings()->GetItems()) {
        const BuildingInfo& type = *b->GetInfo();
        // Aged out for good: it only takes room.
        if (!b->IsFullyBuilt() || b->IsWorking() || IsBusy(actor, *b) || !type.demolish.DemolishPossible ||
            !b->GetAgingState().IsExpired() || type.demolish.DemolishCost > Spendable(city))
            continue;
        driver.OrderDemolish(b);
        return true;
    }
    return false;
}

bool GreedyPolicy::Build(SimDriver& driver, const vux::RefCounterPtr<BuildingInfo>& type, const TodoTask* task) {
    PlayCity& city = driver.GetCity();
    if (city.GetBuildLicense()->GetAvailable() <= 0) return false;
    if (type->build.BuildingCost > Spendable(city)) {
        m_shortOfMoney = true;
        return false;
    }
    const std::vector<IntPair> plots = driver.GetOracle().FreePlots(*type);
    if (plots.empty()) return false;
    IntPair chosen = plots.front();
    if (task && (!task->Nearby.empty() || !task->Faraway.empty())) {
        const auto& nearby = Family(task->Nearby);
        const auto& faraway = Family(task->Faraway);
        bool found = false;
        int bestScore = INT_MIN;
        for (const IntPair& plot : plots) {
            const int near = nearby.empty() ? 0 : driver.GetOracle().DistanceToNearest(*type, plot, nearby);
            const int far = faraway.empty() ? INT_MAX : driver.GetOracle().DistanceToNearest(*type, plot, faraway);
            if (near >= kNearbyDistance || far < kNearbyDistance) continue;
            const int score = -near + std::min(far, 100);
            if (!found || score > bestScore) {
                chosen = plot;
                bestScore = score;
                found = true;
            }
        }
        if (!found) return false;
    }
    return driver.OrderBuild(type, chosen);
}

} // namespace CityCore::sim
