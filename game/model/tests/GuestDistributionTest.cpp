// Tests of spreading guests over lodgings: best paying first, order, closed lodgings, limits, events
#include <gtest/gtest.h>

#include "model/buildings/LodgingList.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

// Fixture adding lodgings to one list. Add finishes the building unless told not to, then casts it
// to a Lodging reference, which throws std::bad_cast for a type that is not one.
class GuestDistributionTest : public CityModelTest {
protected:
    Lodging& Add(const std::wstring& typeId, bool finished = true) {
        vux::RefCounterPtr<Building> building = NewBuilding(typeId);
        if (finished) Finish(*building);
        list.Add(building);
        return dynamic_cast<Lodging&>(*building);
    }

    // Guest counts in the list's order, which is the order of the Add calls.
    std::vector<int> Counts() const {
        std::vector<int> counts;
        for (const auto& building : list.GetItems())
            counts.push_back(dynamic_cast<Lodging&>(*building).GetGuestCount());
        return counts;
    }

    LodgingList list;
};

TEST_F(GuestDistributionTest, BestPayingLodgingFillsFirst) {
    Add(L"inn");   // capacity 10, income 5
    Add(L"villa"); // capacity 10, income 8
    list.DistributeGuests(11, 55.0f);
    // The villa, though added second, ends with the larger share.
    EXPECT_EQ((std::vector<int>{5, 6}), Counts());
}

TEST_F(GuestDistributionTest, EqualIncomesKeepListOrder) {
    Add(L"inn");
    Add(L"inn");
    Add(L"inn");
    list.DistributeGuests(4, 40.0f);
    // With equal incomes the spare guest goes to the first inn in the list: 4 over three inns
    // gives 2, 1, 1.
    EXPECT_EQ((std::vector<int>{2, 1, 1}), Counts());
}

TEST_F(GuestDistributionTest, ClosedOrUnfinishedLodgingsGetNoGuests) {
    Lodging& unfinished = Add(L"inn", false);
    unfinished.SetGuestCount(3);
    Lodging& overdue = Add(L"hut");
    overdue.SetGuestCount(4);
    overdue.GetClickState().Request(ClickClean);
    overdue.GetClickState().AdvanceOverdue(100.0f);
    Add(L"villa");
    list.DistributeGuests(5, 50.0f);
    // The guests that the unfinished inn and the overdue hut held before are taken away, and all
    // five go to the villa.
    EXPECT_EQ((std::vector<int>{0, 0, 5}), Counts());
}

TEST_F(GuestDistributionTest, LimitsShortOfTheGuestsEndTheHandOut) {
    // Limits of 1 each cannot take 100 guests: the hand-out stops after a
    // round without a taker instead of looping.
    Add(L"inn");
    Add(L"villa");
    list.DistributeGuests(100, 10.0f);
    EXPECT_EQ((std::vector<int>{1, 1}), Counts());
}

TEST_F(GuestDistributionTest, WithoutAnyTakerTheHandOutEndsAtOnce) {
    Add(L"inn", false);
    Add(L"hut", false);
    list.DistributeGuests(100, 100.0f);
    EXPECT_EQ((std::vector<int>{0, 0}), Counts());

    LodgingList empty;
    empty.DistributeGuests(5, 100.0f); // returns: there is no round to repeat
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(GuestDistributionTest, ChangedCountsAreAnnouncedOnce) {
    struct Counter : LodgingEventSink {
        int count = 0;
        void GuestCountChanged(Lodging*) override { ++count; }
    } counter;
    Lodging& inn = Add(L"inn");
    inn.GetLodgingEvents().AddEventSink(&counter);
    list.DistributeGuests(3, 30.0f);
    list.DistributeGuests(3, 30.0f);
    // The second identical call changes no count, so the sink hears of the change only once.
    EXPECT_EQ(1, counter.count);
    EXPECT_EQ(3, inn.GetGuestCount());
}

} // namespace
} // namespace CityCore::test
