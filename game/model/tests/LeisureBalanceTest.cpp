// Tests of leisure balancing: a deterministic table, excluded buildings, seeded random mode, limits
#include <gtest/gtest.h>

#include "core/Random.h"
#include "model/buildings/LeisureList.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

// NeedGuests: cafe 5, bar 8, cinema 12.
struct LeisureSet {
    // Building type names, one leisure per entry, in list order.
    std::vector<const wchar_t*> types;
    // Initial closed flag for the entry of the same index; Build reads it by index, so it must be
    // at least as long as types.
    std::vector<bool> redundant;
};

class LeisureBalanceTest : public CityModelTest {
protected:
    // Clears the list first, so each table row or round holds only its own buildings. Each
    // building is finished before it is added, because unfinished ones take no part in balancing.
    // The dynamic_cast to a reference throws std::bad_cast if a type name does not make a Leisure.
    void Build(const LeisureSet& setup) {
        list.Clear();
        for (std::size_t i = 0; i < setup.types.size(); ++i) {
            vux::RefCounterPtr<Building> building = NewBuilding(setup.types[i]);
            Finish(*building);
            dynamic_cast<Leisure&>(*building).SetRedundant(setup.redundant[i]);
            list.Add(building);
        }
    }

    // Indexes GetItems without a range check, so index must be below the list size.
    Leisure& At(std::size_t index) const { return dynamic_cast<Leisure&>(*list.GetItems()[index]); }

    // Flags in list order, the same order as the expected vectors in the table.
    std::vector<bool> Redundant() const {
        std::vector<bool> flags;
        for (std::size_t i = 0; i < list.GetItems().size(); ++i) flags.push_back(At(i).IsRedundant());
        return flags;
    }

    // The tests bound this total, taken with true, by the guest count after balancing.
    int OpenNeed() const { return list.GetTotalNeedGuests(true); }

    LeisureList list;
};

TEST_F(LeisureBalanceTest, DeterministicTable) {
    // Marks a row with no opened leisure; it becomes a null pointer in the call below.
    constexpr int kNone = -1;
    struct Row {
        const char* name;
        LeisureSet setup;
        int guests;
        int opened;
        std::vector<bool> expected;
    };
    // Traced with the needs above. In the fourth row cafe plus bar need 13 against 8 guests, so
    // the opened cafe at index 0 closes and the bar's 8 fits. In the seventh, three open cafes
    // need 15 against 17, and closing two leaves 5, which makes room for the cinema's 12. In the
    // last, closing one cafe still gives 5 + 12 = 17, over 11, so nothing changes.
    const Row rows[] = {
        {"balanced", {{L"cafe", L"bar"}, {false, false}}, 13, kNone, {false, false}},
        {"surplus of the larger need closes first, last member",
         {{L"cafe", L"cafe", L"bar", L"bar"}, {false, false, false, false}},
         20,
         kNone,
         {false, false, false, true}},
        {"then the other surplus, then a last open one, then a cheaper one reopens",
         {{L"cafe", L"cafe", L"bar", L"bar"}, {false, false, false, false}},
         10,
         kNone,
         {false, false, true, true}},
        {"the opened leisure closes first, even as the last of its type",
         {{L"cafe", L"bar"}, {false, false}},
         8,
         0,
         {true, false}},
        {"nothing left to close", {{L"cinema"}, {false}}, 3, kNone, {true}},
        {"types without an open member first, then any closed member",
         {{L"cafe", L"cafe", L"bar", L"cinema"}, {true, true, true, true}},
         20,
         kNone,
         {false, false, false, true}},
        {"surplus members make room for a type without an open member",
         {{L"cafe", L"cafe", L"cafe", L"cinema"}, {false, false, false, true}},
         17,
         kNone,
         {false, true, true, false}},
        {"no room even with the surplus",
         {{L"cafe", L"cafe", L"cinema"}, {false, false, true}},
         11,
         kNone,
         {false, false, true}},
    };
    for (const Row& row : rows) {
        Build(row.setup);
        // false selects the non-random mode; the seeded test passes true.
        list.BalanceRedundancy(row.guests, false,
                               row.opened == kNone ? nullptr : &At(static_cast<std::size_t>(row.opened)));
        EXPECT_EQ(row.expected, Redundant()) << row.name;
    }
}

// With 0 guests any leisure taking part would be closed, so staying open shows both are skipped:
// one is never finished, the other is half demolished.
TEST_F(LeisureBalanceTest, UnfinishedOrDemolishedLeisuresTakeNoPart) {
    vux::RefCounterPtr<Building> unfinished = NewBuilding(L"cafe");
    list.Add(unfinished);
    vux::RefCounterPtr<Building> demolished = NewBuilding(L"bar");
    Finish(*demolished);
    demolished->GetDemolishState().Update(0.5f);
    list.Add(demolished);
    list.BalanceRedundancy(0, false, nullptr);
    EXPECT_FALSE(dynamic_cast<Leisure&>(*unfinished).IsRedundant());
    EXPECT_FALSE(dynamic_cast<Leisure&>(*demolished).IsRedundant());
}

// The seven leisures need 55 against 20 guests. The global generator is reseeded with the same
// value just before each balance on an identically rebuilt list, so both runs must close the same
// members.
TEST_F(LeisureBalanceTest, RandomModeIsReproducibleUnderASeed) {
    const LeisureSet setup{{L"cafe", L"cafe", L"cafe", L"bar", L"bar", L"cinema", L"cinema"},
                           {false, false, false, false, false, false, false}};
    std::vector<std::vector<bool>> results;
    for (int run = 0; run < 2; ++run) {
        Build(setup);
        vux::SeedRand(42);
        list.BalanceRedundancy(20, true, nullptr);
        results.push_back(Redundant());
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_LE(OpenNeed(), 20);
}

// The draws generator, seeded once, builds 200 random lists of one to eight leisures, guests from
// 0 to 59, a mode and sometimes an opened first member. vux::SeedRand is reseeded per round so a
// failing round can be replayed.
TEST_F(LeisureBalanceTest, OpenNeedNeverExceedsTheGuestsUnlessAllAreClosed) {
    const wchar_t* const types[] = {L"cafe", L"bar", L"cinema"};
    vux::Random draws(2024);
    for (int round = 0; round < 200; ++round) {
        LeisureSet setup;
        const int count = 1 + draws.Next() % 8;
        for (int i = 0; i < count; ++i) {
            setup.types.push_back(types[draws.Next() % 3]);
            setup.redundant.push_back(draws.Next() % 2 == 0);
        }
        Build(setup);
        const int guests = draws.Next() % 60;
        const bool randomMode = draws.Next() % 2 == 0;
        Leisure* opened = nullptr;
        // Only an open first member is passed as the opened one, in about one round in three.
        if (draws.Next() % 3 == 0 && !At(0).IsRedundant()) opened = &At(0);
        vux::SeedRand(static_cast<std::uint32_t>(round));
        list.BalanceRedundancy(guests, randomMode, opened);
        bool anyOpen = false;
        for (std::size_t i = 0; i < list.GetItems().size(); ++i) anyOpen = anyOpen || !At(i).IsRedundant();
        // Either the open need fits the guests or every member is closed, as in the single cinema
        // row of the table.
        EXPECT_TRUE(OpenNeed() <= guests || !anyOpen) << "round " << round;
    }
}

// The first closed member in list order is found, the bar at index 1 rather than the cinema; with
// none closed the call returns false.
TEST_F(LeisureBalanceTest, FindRedundantGivesTheFirstClosed) {
    Build({{L"cafe", L"bar", L"cinema"}, {false, true, true}});
    vux::RefCounterPtr<Leisure> found;
    ASSERT_TRUE(list.FindRedundant(found));
    EXPECT_EQ(&At(1), found.Get());
    Build({{L"cafe"}, {false}});
    EXPECT_FALSE(list.FindRedundant(found));
}

} // namespace
} // namespace CityCore::test
