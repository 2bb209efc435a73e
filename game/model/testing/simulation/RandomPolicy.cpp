// The random simulated player, checking that each order-then-cancel leaves everything as it was
#include "model/testing/simulation/RandomPolicy.h"

#include "model/buildings/Building.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/BuildingPredicate.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/BuildLicense.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/work/PlayActor.h"

namespace CityCore::sim {

// Level time restarts at zero with each level, so resetting the schedule lets the first frame of a
// level act at once.
void RandomPolicy::OnLevelStart(SimDriver& /*driver*/) { m_nextAct = 0; }

// Picks any type, whatever its availability, cost or permits, so the refund path is tested for
// every kind. It returns without a check when there is no plot or the queue is full. The state is
// recorded before the order, then compared after the cancel. Orders here, as in OnFrame, go
// straight to the actor and not through the driver's hands.
void RandomPolicy::OrderAndCancel(SimDriver& driver) {
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    const auto& all = BuildingInfoFactory::Instance().GetAll();
    const auto& type = all[static_cast<std::size_t>(Below(static_cast<int>(all.size())))];
    const auto plots = driver.GetOracle().FreePlots(*type);
    if (plots.empty() || actor.GetTaskCount() >= actor.GetMaxPlannedTasks()) return;
    const std::int64_t balance = city.GetBankAccount()->GetBalance();
    const int permits = city.GetBuildLicense()->GetAvailable();
    const int queued = actor.GetTaskCount();
    const int buildings = city.GetCityModel()->GetBuildings()->GetCount();
    actor.AddBuildTask(type, plots[static_cast<std::size_t>(Below(static_cast<int>(plots.size())))]);
    // Fault returns void, so returning its call just ends the method after the first violation has
    // been recorded.
    if (actor.GetTaskCount() != queued + 1) return Fault("an order with room in the queue was refused");
    if (!actor.CancelTask(actor.GetQueue().back())) return; // it started at once (an empty queue): not cancellable
    if (city.GetBankAccount()->GetBalance() != balance) Fault("order then cancel changed the balance");
    if (city.GetBuildLicense()->GetAvailable() != permits) Fault("order then cancel changed the permits");
    if (actor.GetTaskCount() != queued) Fault("order then cancel changed the queue");
    if (city.GetCityModel()->GetBuildings()->GetCount() != buildings) Fault("order then cancel left a building behind");
}

// Acts at most once every m_actInterval seconds of level time, and each act counts as one action.
// Any building waiting for a colour gets a random one of five first. Below(8) then chooses the
// act: build 2 in 8, paint, upgrade, demolish, cancel, order-then-cancel, and services each 1 in
// 8.
void RandomPolicy::OnFrame(SimDriver& driver) {
    if (driver.GetLevelTime() < m_nextAct) return;
    m_nextAct = driver.GetLevelTime() + m_actInterval;
    ++m_actions;
    PlayCity& city = driver.GetCity();
    PlayActor& actor = *city.GetActor();
    // auto drops the reference, so this is a copy of the list, taken before any act changes the
    // city.
    const auto buildings = city.GetCityModel()->GetBuildings()->GetItems();
    for (const auto& b : buildings)
        if (b->GetPaintState().IsWaitingForColor())
            b->GetPaintState().ChooseColor(static_cast<BuildingColor>(Below(5)));
    auto anyBuilding = [&]() -> vux::RefCounterPtr<Building> {
        if (buildings.empty()) return vux::RefCounterPtr<Building>();
        return buildings[static_cast<std::size_t>(Below(static_cast<int>(buildings.size())))];
    };
    // The balance is read once per act and used for every affordability check below.
    const std::int64_t balance = city.GetBankAccount()->GetBalance();
    switch (Below(8)) {
    case 0:
    case 1: { // build a random type, as a player with the menu would
        const auto& all = BuildingInfoFactory::Instance().GetAll();
        const auto& type = all[static_cast<std::size_t>(Below(static_cast<int>(all.size())))];
        if (!city.GetBuildingOffice()->IsAvailable(*type) || type->build.BuildingCost > balance ||
            city.GetBuildLicense()->GetAvailable() <= 0)
            break;
        const auto plots = driver.GetOracle().FreePlots(*type);
        if (!plots.empty())
            actor.AddBuildTask(type, plots[static_cast<std::size_t>(Below(static_cast<int>(plots.size())))]);
        break;
    }
    case 2: { // paint
        auto b = anyBuilding();
        // A paint task is not added beside any paint, demolish or upgrade task the building
        // already has.
        if (b && b->IsFullyBuilt() && b->GetInfo()->paint.PaintPossible && b->GetInfo()->paint.PaintCost <= balance &&
            !actor.HasPaintTaskFor(*b) && !actor.HasDemolishTaskFor(*b) && !actor.HasUpgradeTaskFor(*b))
            actor.AddPaintTask(b, static_cast<BuildingColor>(Below(5)));
        break;
    }
    case 3: { // upgrade
        auto b = anyBuilding();
        if (b && b->IsFullyBuilt() && city.GetBuildingOffice()->IsUpgradeAvailable(*b->GetInfo()) &&
            b->GetInfo()->upgrade.UpgradeCost <= balance && !actor.HasUpgradeTaskFor(*b) &&
            !actor.HasDemolishTaskFor(*b))
            actor.AddUpgradeTask(b);
        break;
    }
    case 4: { // demolish, now and then
        auto b = anyBuilding();
        // The extra one-in-four draw makes demolishing 1 in 32 of all acts.
        if (b && Below(4) == 0 && b->IsFullyBuilt() && b->GetInfo()->demolish.DemolishPossible &&
            b->GetInfo()->demolish.DemolishCost <= balance && !actor.HasDemolishTaskFor(*b))
            actor.AddDemolishTask(b);
        break;
    }
    case 5: // cancel a planned task
        if (actor.GetTaskCount() > 0)
            actor.CancelTask(actor.GetQueue()[static_cast<std::size_t>(Below(actor.GetTaskCount()))]);
        break;
    case 6:
        OrderAndCancel(driver);
        break;
    default: { // services and the landmark
        const BuildingClickManagmentPredicate pending(false);
        for (const auto& b : buildings)
            if (pending.Matches(*b)) b->Fire(&BuildingEventSink::ClickManage);
        // A part of the landmark is requested only when the office has a landmark for the current
        // decade and no landmark task is queued.
        if (auto landmark = city.GetBuildingOffice()->GetDecadeBuilding(city.GetLevel()->GetDecade()))
            if (!actor.HasDecadeBuildingTask()) landmark->RequestPart();
        break;
    }
    }
}

} // namespace CityCore::sim
