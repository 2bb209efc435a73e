// Tests of building lists: sums over built and working buildings, lookups, sweeps that empty the list
#include <gtest/gtest.h>

#include "model/base/EnumNames.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/Lodging.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

// Each test fills its own list with fixture buildings; Add finishes a building unless told not to.
class BuildingListTest : public CityModelTest {
protected:
    vux::RefCounterPtr<Building> Add(const std::wstring& typeId, bool finished = true) {
        vux::RefCounterPtr<Building> building = NewBuilding(typeId);
        if (finished) Finish(*building);
        list.Add(building);
        return building;
    }

    BuildingList list;
};

TEST_F(BuildingListTest, SumsCountOnlyBuiltAndWhenAskedWorkingBuildings) {
    vux::RefCounterPtr<Building> hut = Add(L"hut");     // capacity 20
    Add(L"inn", false);                                 // capacity 10, unfinished
    vux::RefCounterPtr<Building> hotel = Add(L"hotel"); // capacity 40
    vux::RefCounterPtr<Building> park = Add(L"park");   // relax 30, cost 300
    vux::RefCounterPtr<Building> cafe = Add(L"cafe");   // need 5, rent 20
    // One second of demolition takes the hotel out of work, though it still counts as built.
    hotel->GetDemolishState().Update(1.0f);
    dynamic_cast<Lodging&>(*hut).SetGuestCount(3);

    // Built capacity is hut 20 + hotel 40 = 60, leaving out the unfinished inn; counting only
    // working buildings leaves the hut's 20.
    EXPECT_EQ(60, list.GetTotalCapacity(false));
    EXPECT_EQ(20, list.GetTotalCapacity(true));
    EXPECT_EQ(30, list.GetTotalRelaxCapacity(true));
    EXPECT_EQ(5, list.GetTotalNeedGuests(true));
    // The hut, hotel, park and cafe are built; the inn is not.
    EXPECT_EQ(4, list.CountFullyBuilt());
    EXPECT_EQ(1, list.CountWorkingOfCategory(CategoryLodging));
    // Three hut guests at 5 each, minus the park's cost 300, plus the cafe's rent 20, gives -265.
    EXPECT_EQ(3 * 5 - 300 + 20, list.GetTotalDailyIncome());
}

TEST_F(BuildingListTest, FindAndRemove) {
    vux::RefCounterPtr<Building> hut = Add(L"hut");
    vux::RefCounterPtr<Building> cafe = Add(L"cafe");
    vux::RefCounterPtr<Building> found;
    // The zero id matches no building.
    EXPECT_FALSE(list.FindById(vux::Guid::Zero(), found));
    ASSERT_TRUE(list.FindById(cafe->GetId(), found));
    EXPECT_EQ(cafe, found);
    ASSERT_TRUE(list.FindFirst(BuildingTypePredicate(L"hut"), found));
    EXPECT_EQ(hut, found);

    // With false the predicate finds services still waiting and not yet overdue; with true only
    // overdue ones.
    EXPECT_FALSE(list.FindFirst(BuildingClickManagmentPredicate(false), found));
    cafe->GetClickState().Request(ClickDeliver);
    ASSERT_TRUE(list.FindFirst(BuildingClickManagmentPredicate(false), found));
    EXPECT_EQ(cafe, found);
    EXPECT_FALSE(list.FindFirst(BuildingClickManagmentPredicate(true), found));
    // 12 s is the cafe's full wait, so this one step makes its delivery overdue.
    list.AdvanceOverdue(12.0f);
    EXPECT_TRUE(list.FindFirst(BuildingClickManagmentPredicate(true), found));
    cafe->GetClickState().Accept();
    EXPECT_FALSE(list.FindFirst(BuildingClickManagmentPredicate(false), found)) << "a started service waits no more";

    list.Remove(hut.Get());
    // Removing a building that is no longer listed does nothing.
    list.Remove(hut.Get());
    EXPECT_EQ(1, list.GetCount());
    EXPECT_FALSE(list.Contains(hut.Get()));
}

TEST_F(BuildingListTest, SweepsSurviveAListenerThatEmptiesTheList) {
    struct Emptier : BuildingEventSink {
        BuildingList* list = nullptr;
        // Clearing the list from inside its own aging sweep must not break that sweep.
        void AgingChanged(Building*) override { list->Clear(); }
    } emptier;
    emptier.list = &list;
    Add(L"hut")->GetEvents().AddEventSink(&emptier);
    Add(L"hut");
    // UpdateAging(3) fires AgingChanged on the first hut, which empties the list in the middle of
    // the sweep.
    list.UpdateAging(3);
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(BuildingListTest, OverdueSweepAdvancesEveryPendingServiceOnceWhileAListenerEmptiesTheList) {
    // The first overdue change empties the list: the buildings pending when the sweep began still wait on.
    struct Emptier : BuildingEventSink {
        BuildingList* list = nullptr;
        void ClickStateChanged(Building*, int) override { list->Clear(); }
    } emptier;
    emptier.list = &list;
    vux::RefCounterPtr<Building> first = Add(L"cafe");
    vux::RefCounterPtr<Building> idle = Add(L"cafe");
    vux::RefCounterPtr<Building> second = Add(L"cafe");
    first->GetClickState().Request(ClickDeliver);
    second->GetClickState().Request(ClickDeliver);
    first->GetEvents().AddEventSink(&emptier);
    list.AdvanceOverdue(12.0f); // the cafe's wait: overdue at once
    EXPECT_EQ(0, list.GetCount());
    EXPECT_TRUE(first->GetClickState().IsOverdue());
    // Although the first change cleared the list, the second pending cafe still became overdue;
    // the idle cafe had no request to advance.
    EXPECT_TRUE(second->GetClickState().IsOverdue());
    EXPECT_EQ(0.0f, idle->GetClickState().OverdueProgress);
    // Unhooked so that refilling the list below does not clear it again.
    first->GetEvents().RemoveEventSink(&emptier);

    // Once more with the list refilled: each pending service grows by one step only.
    list.Add(first);
    list.Add(second);
    // Restarts the second cafe's delivery with no progress, so the steps below count from zero.
    second->GetClickState().SetManagement(ClickDeliver, 0.0f);
    list.AdvanceOverdue(3.0f);
    list.AdvanceOverdue(3.0f);
    EXPECT_FLOAT_EQ(0.5f, second->GetClickState().OverdueProgress); // two steps of 3 s: half the wait
}

TEST_F(BuildingListTest, ContainsFollowsEveryEntry) {
    vux::RefCounterPtr<Building> hut = Add(L"hut");
    vux::RefCounterPtr<Building> inn = Add(L"inn");
    list.Add(hut); // no duplicate check: two entries
    // Each Remove takes out a single entry.
    list.Remove(hut.Get());
    EXPECT_TRUE(list.Contains(hut.Get())) << "one entry is left";
    list.Remove(hut.Get());
    EXPECT_FALSE(list.Contains(hut.Get()));
    EXPECT_TRUE(list.Contains(inn.Get()));
    // A third Remove finds no entry and leaves the inn in place.
    list.Remove(hut.Get());
    EXPECT_EQ(1, list.GetCount());
    list.Clear();
    EXPECT_FALSE(list.Contains(inn.Get()));
    // After Clear the list still accepts and finds buildings.
    list.Add(inn);
    EXPECT_TRUE(list.Contains(inn.Get()));
}

} // namespace
} // namespace CityCore::test
