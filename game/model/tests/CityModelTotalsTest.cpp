// Tests of the city's totals: a table of cases, non-negative profit, recomputation after every event
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "model/base/EnumNames.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

class CityModelTotalsTest : public CityModelTest {};

// Worked rows. The hut has 20 beds and the lodge 25, so their base demands are 2 and 3, and the 5
// guests pay 3 × 8 + 2 × 5. Hotel and park give demand max(4, 30) = 30 and guests min(40, 30) =
// 30. Hotel and pool give demand 60, capped at 40 beds. Inn, park and hotel give 50 beds and
// demand max(1 + 4, 30) = 30, split 24 to the hotel and 6 to the inn.
TEST_F(CityModelTotalsTest, TotalsTable) {
    struct Row {
        const char* name;
        std::vector<const wchar_t*> finishedInOrder;
        int guests;
        int capacity;
        int demand;
        float attractivity;
        std::int64_t profit;
    };
    const Row rows[] = {
        {"no buildings", {}, 0, 0, 0, 0.0f, 0},
        {"lodgings alone bring a tenth of their beds", {L"hut", L"lodge"}, 5, 45, 5, 0.0f, 3 * 8 + 2 * 5},
        {"demand below the beds", {L"hotel", L"park"}, 30, 40, 30, 75.0f, 30 * 6 - 300},
        {"demand above the beds", {L"hotel", L"pool"}, 40, 40, 60, 100.0f, 40 * 6 - 100},
        {"recreation without a finished lodging", {L"garden"}, 0, 0, 10, 100.0f, -20},
        {"more guests at the same demand keep the attractivity, 100 shown as 80",
         {L"inn", L"park", L"hotel"},
         30,
         50,
         30,
         80.0f,
         24 * 6 + 6 * 5 - 300},
        {"a leisure that the guests cannot cover closes", {L"hut", L"cinema"}, 2, 20, 2, 0.0f, 2 * 5},
        {"a leisure the guests cover earns its rent",
         {L"hotel", L"pool", L"cafe"},
         40,
         40,
         60,
         100.0f,
         40 * 6 - 100 + 20},
    };
    for (const Row& row : rows) {
        vux::RefCounterPtr<CityModel> model = NewModel();
        CityModelEventRecorder recorder;
        model->AddEventSink(&recorder);
        for (const wchar_t* type : row.finishedInOrder) AddFinished(*model, type);
        // With no buildings, nothing triggers a redistribution, so one is forced here. The totals
        // stay at their defaults, so nothing should fire.
        if (row.finishedInOrder.empty()) model->RedistributeGuests(nullptr, true);
        const CityInfo& info = model->GetCityInfo();
        EXPECT_EQ(row.guests, info.GuestCount) << row.name;
        EXPECT_EQ(row.capacity, info.Capacity) << row.name;
        EXPECT_EQ(row.demand, info.RelaxCapacity) << row.name;
        EXPECT_FLOAT_EQ(row.attractivity, info.Attractivity) << row.name;
        EXPECT_EQ(row.profit, info.Profit) << row.name;
        if (row.finishedInOrder.empty()) {
            EXPECT_TRUE(recorder.events.empty()) << "unchanged totals fire nothing";
        }
    }
}

TEST_F(CityModelTotalsTest, NonNegativeProfit) {
    CityInfo info;
    info.Profit = -5;
    EXPECT_EQ(0, info.GetNonNegativeProfit());
    info.Profit = 7;
    EXPECT_EQ(7, info.GetNonNegativeProfit());
}

// The totals recomputed from the buildings as they stand.
void ExpectTotalsMatchBuildings(const CityModel& model, const std::string& where) {
    int baseDemand = 0;
    int capacity = 0;
    int lodged = 0;
    for (const auto& b : model.GetLodgings()->GetItems()) {
        const int guests = dynamic_cast<const Lodging&>(*b).GetGuestCount();
        if (!b->IsWorking()) {
            EXPECT_EQ(0, guests) << where << ": a closed lodging holds guests";
            continue;
        }
        const int beds = b->GetInfo()->economy.Capacity;
        baseDemand += (beds + 9) / 10;
        capacity += beds;
        lodged += guests;
        EXPECT_LE(guests, beds) << where;
    }
    int relax = 0;
    for (const auto& b : model.GetRecreations()->GetItems())
        if (b->IsWorking()) relax += b->GetInfo()->economy.RelaxCapacity;
    const int demand = std::max(baseDemand, relax);
    const int guests = std::min(capacity, demand);
    std::int64_t profit = 0;
    for (const auto& b : model.GetBuildings()->GetItems()) profit += b->GetDailyIncome();
    int openNeed = 0;
    bool anyOpen = false;
    for (const auto& b : model.GetLeisures()->GetItems()) {
        if (b->IsWorking()) {
            openNeed += b->GetInfo()->economy.NeedGuests;
            anyOpen = true;
        }
    }

    const CityInfo& info = model.GetCityInfo();
    EXPECT_EQ(guests, info.GuestCount) << where;
    EXPECT_EQ(capacity, info.Capacity) << where;
    EXPECT_EQ(demand, info.RelaxCapacity) << where;
    EXPECT_EQ(profit, info.Profit) << where;
    EXPECT_EQ(guests, lodged) << where << ": every guest has a bed";
    EXPECT_TRUE(openNeed <= guests || !anyOpen) << where << ": open leisures need more guests than there are";
    EXPECT_TRUE(info.Attractivity >= 0.0f && info.Attractivity <= 100.0f) << where;
    EXPECT_EQ(model.GetBuildings()->GetCount(),
              model.GetLodgings()->GetCount() + model.GetRecreations()->GetCount() + model.GetLeisures()->GetCount())
        << where;
}

// Twelve seeds of 120 random steps each. Two generators share the seed: draws chooses the test's
// steps, and SeedRand seeds the generator behind vux's global random state. Odd seeds turn random
// leisure mode on. After each step, the totals must equal a fresh recomputation.
TEST_F(CityModelTotalsTest, TotalsEqualARecomputationAfterEveryEvent) {
    const wchar_t* const types[] = {L"hut",  L"lodge",  L"villa", L"inn", L"hotel", L"park",
                                    L"pool", L"garden", L"cafe",  L"bar", L"cinema"};
    const CityTime now(1920, 0.5f, 600.0f);
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        vux::Random draws(seed);
        vux::SeedRand(seed);
        vux::RefCounterPtr<CityModel> model = NewModel();
        model->SetLeisureRandomMode(seed % 2 == 1);
        for (int step = 0; step < 120; ++step) {
            const auto& all = model->GetBuildings()->GetItems();
            vux::RefCounterPtr<Building> some;
            // A building to act on is picked only when one exists. With none, the step falls
            // through to adding one.
            if (!all.empty()) some = all[static_cast<std::size_t>(draws.Next()) % all.size()];
            const int action = draws.Next() % 10;
            std::string what;
            if (action <= 2 || !some) {
                what = "add";
                vux::RefCounterPtr<Building> b = model->AddBuilding(Info(types[draws.Next() % 11]), {step, 0});
                // Three in four added buildings are finished at once, and the rest stay under
                // construction.
                if (draws.Next() % 4 != 0) Finish(*b, now);
            } else if (action == 3) {
                what = "build";
                some->GetBuildState().Advance(2.0f, now);
                if (!some->IsPaintedEnough()) {
                    some->GetPaintState().ChooseColor(ColorRed);
                    some->GetPaintState().Advance(2.0f, now);
                }
            } else if (action == 4) {
                what = "remove";
                model->RemoveBuilding(some.Get());
            } else if (action == 5) {
                what = "request and wait";
                some->GetClickState().Request(static_cast<ClickManagementKind>(draws.Next() % 3));
                // Advancing the overdue time on every building lets a requested service become
                // overdue.
                model->GetBuildings()->AdvanceOverdue(static_cast<float>(draws.Next() % 20));
            } else if (action == 6) {
                what = "service";
                some->GetClickState().Accept();
                some->GetClickState().Advance(5.0f, now);
            } else if (action == 7) {
                what = "aging";
                model->GetBuildings()->UpdateAging(1 + draws.Next() % 6);
            } else if (action == 8) {
                what = "demolish";
                some->GetDemolishState().Update(0.5f);
                // A building is removed only once its demolition reaches 1.
                if (some->GetDemolishState().DemolishProgress >= 1.0f) model->RemoveBuilding(some.Get());
            } else {
                what = "upgrade";
                // Only huts that are allowed to upgrade become lodges, and each new lodge is
                // finished at once.
                if (some->GetTypeId() == L"hut" && CanUpgradeBuilding(*some)) {
                    vux::RefCounterPtr<Building> b = model->UpgradeBuilding(some.Get(), Info(L"lodge"));
                    Finish(*b, now);
                }
            }
            ExpectTotalsMatchBuildings(*model,
                                       "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what);
            // Stops the whole soak at the first step whose totals disagree, so the failure names
            // one seed, step and action.
            if (HasFailure()) return;
        }
    }
}

} // namespace
} // namespace CityCore::test
