// Tests of route finding: nearest street cells, planned routes, walks round the block, the road map
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "model/map/ActorRoadMap.h"
#include "model/map/GroundMap.h"
#include "model/map/RouteFinding.h"
#include "model/play/PlayCity.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// Fills the cell set directly rather than through Insert; an empty list gives the empty map that
// the first table case needs.
ActorRoadMap MakeRoads(std::initializer_list<RoadCell> cells) {
    ActorRoadMap map;
    for (const RoadCell& cell : cells) map.cells.insert(cell);
    return map;
}

// A street along i from (from, j) to (to, j), both included.
void AddStreetI(ActorRoadMap& map, int from, int to, int j) {
    for (int i = from; i <= to; ++i) map.Insert(i, j);
}

// A street along j at fixed i, from (i, from) to (i, to), both included; nothing is added when
// from is greater than to.
void AddStreetJ(ActorRoadMap& map, int i, int from, int to) {
    for (int j = from; j <= to; ++j) map.Insert(i, j);
}

// Every leg of a route is parallel to an axis and the route ends at the target.
void ExpectWalkableRoute(const FloatPair& position, const FloatPair& target, const Route& route) {
    // An assertion failure returns from this helper at once, so back() below is never read on an
    // empty route.
    ASSERT_FALSE(route.empty());
    FloatPair current = position;
    for (const FloatPair& point : route) {
        // Each point is compared with the one before, starting from position, so the first leg is
        // checked too; a repeated point passes as a zero-length leg.
        EXPECT_TRUE(point.first == current.first || point.second == current.second)
            << "diagonal leg to (" << point.first << ", " << point.second << ")";
        current = point;
    }
    EXPECT_EQ(route.back(), target);
}

TEST(RouteFinding, NearestRoadCellTable) {
    struct Case {
        const char* name;
        std::initializer_list<RoadCell> roads;
        FloatPair position;
        bool found;
        RoadCell cell;
    };
    // Traced from the cases: (3.4, 7.6) rounds to (3, 8), and ring 1 is tried East (4,8), South
    // (3,7), West (2,8), then North (3,9). A nearer ring beats any farther one: (3,6) at distance
    // 2 beats (6,8) at 3. In both far cases the two roads are equally distant (800, then 700), so
    // the one earlier in ring order wins.
    const Case cases[] = {
        {"empty map", {}, {0.0f, 0.0f}, false, {}},
        {"rounded cell is a road", {{3, 8}}, {3.4f, 7.6f}, true, {3, 8}},
        {"ring 1 starts at the East corner", {{4, 8}, {3, 7}}, {3.4f, 7.6f}, true, {4, 8}},
        {"South corner before West", {{3, 7}, {2, 8}}, {3.0f, 8.0f}, true, {3, 7}},
        {"West before North", {{2, 8}, {3, 9}}, {3.0f, 8.0f}, true, {2, 8}},
        {"North quarter last", {{3, 9}, {4, 9}}, {3.0f, 8.0f}, true, {3, 9}},
        {"nearer ring wins", {{6, 8}, {3, 6}}, {3.0f, 8.0f}, true, {3, 6}},
        {"half rounds up", {{1, 1}}, {0.5f, 0.5f}, true, {1, 1}},
        {"far away beyond the ring walk", {{500, -300}, {-400, 400}}, {0.0f, 0.0f}, true, {500, -300}},
        {"far away, same distance: order of the ring", {{0, -700}, {-700, 0}}, {0.0f, 0.0f}, true, {0, -700}},
        {"infinite position", {{0, 0}}, {std::numeric_limits<float>::infinity(), 0.0f}, false, {}},
        {"not a number", {{0, 0}}, {0.0f, std::nanf("")}, false, {}},
        {"absurdly large", {{0, 0}}, {1.0e30f, 1.0e30f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ActorRoadMap map = MakeRoads(c.roads);
        // Pre-filled with a value no case expects, so a found result must overwrite it.
        RoadCell cell{-99, -99};
        ASSERT_EQ(FindNearestRoadCell(map, c.position, cell), c.found);
        if (c.found) {
            EXPECT_EQ(cell, c.cell);
        }
    }
}

TEST(RouteFinding, RingWalkAndScanAgree) {
    // Road cells at ring distances on both sides of the walk limit give the
    // same answer as walking every ring.
    for (int r : {10, 63, 64, 65, 100}) {
        // Samples about three indices per quarter of the ring; for r = 10 the stride is 4, giving
        // k = 0, 4, 8, ..., 36.
        for (int k = 0; k < 4 * r; k += (r / 3) + 1) {
            // The k-th cell of ring r, and one later cell of the same ring.
            auto ringCell = [r](int index) {
                // leg picks the quarter and s the step within it; every formula keeps |i| + |j|
                // equal to r. For example, r = 10 and index 13 give leg 1 and s 3, so (-3, -7).
                const int leg = index / r, s = index % r;
                switch (leg) {
                case 0:
                    return RoadCell{r - s, -s};
                case 1:
                    return RoadCell{-s, -r + s};
                case 2:
                    return RoadCell{-r + s, s};
                default:
                    return RoadCell{s, r - s};
                }
            };
            // Two cells a quarter ring apart, plus a decoy at (r+5, r+5), whose distance 2r+10 is
            // larger than r.
            ActorRoadMap map = MakeRoads({ringCell(k), ringCell((k + r) % (4 * r)), {r + 5, r + 5}});
            RoadCell cell;
            ASSERT_TRUE(FindNearestRoadCell(map, {0.0f, 0.0f}, cell));
            // Both real cells lie at distance r, so the one with the lower ring index must win;
            // the second index wraps past 4r, so it can be the earlier one.
            const int expected = std::min(k, (k + r) % (4 * r));
            EXPECT_EQ(cell, ringCell(expected)) << "ring " << r << " index " << k;
        }
    }
}

TEST(RouteFinding, PlanRouteTable) {
    // straight runs along i from (0,0) to (5,0); turning adds a leg up j at i = 5; disconnected
    // has two parallel streets with no link; blockStreet has streets along both axes meeting at
    // (5,0).
    ActorRoadMap straight;
    AddStreetI(straight, 0, 5, 0);
    ActorRoadMap turning = straight;
    AddStreetJ(turning, 5, 0, 3);
    ActorRoadMap disconnected;
    AddStreetI(disconnected, 0, 3, 0);
    AddStreetI(disconnected, 0, 3, 5);
    ActorRoadMap blockStreet;
    AddStreetJ(blockStreet, 5, 0, 4);
    AddStreetI(blockStreet, 0, 5, 0);

    struct Case {
        const char* name;
        const ActorRoadMap* map;
        FloatPair position, target;
        bool searched;
        Route route;
    };
    // No road cells at all, so RouteSearch finds nothing, and PlanRoute must still return a route.
    const ActorRoadMap empty;
    const Case cases[] = {
        {"target is the position", &straight, {2.0f, 0.0f}, {2.0f, 0.0f}, true, {}},
        {"straight street", &straight, {0.0f, 0.0f}, {5.0f, 0.0f}, true, {{5.0f, 0.0f}}},
        {"turning street", &turning, {0.0f, 0.0f}, {5.0f, 3.0f}, true, {{5.0f, 0.0f}, {5.0f, 3.0f}}},
        {"target beside the street: zero-length leg along j",
         &blockStreet,
         {5.0f, 0.0f},
         {5.4f, 2.0f},
         true,
         {{5.0f, 2.0f}, {5.0f, 2.0f}, {5.4f, 2.0f}}},
        {"start beside the street",
         &straight,
         {1.2f, 0.7f},
         {4.0f, 0.0f},
         true,
         {{1.2f, 0.0f}, {1.0f, 0.0f}, {4.0f, 0.0f}}},
        {"empty road map: straight two legs", &empty, {1.0f, 1.0f}, {4.0f, 6.0f}, false, {{1.0f, 6.0f}, {4.0f, 6.0f}}},
        {"disconnected streets: straight two legs",
         &disconnected,
         {0.0f, 0.0f},
         {3.0f, 5.0f},
         false,
         {{0.0f, 5.0f}, {3.0f, 5.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Route searched;
        // RouteSearch reports false when no street path joins the cells. PlanRoute then falls back
        // to two straight legs, first along j and then along i, as in (1,1) to (1,6) to (4,6).
        EXPECT_EQ(RouteSearch(*c.map, c.position, c.target, searched), c.searched);
        // A junk point is put in first, so the size check shows that PlanRoute replaces the route
        // rather than appending to it.
        Route route{{9.0f, 9.0f}};
        PlanRoute(*c.map, c.position, c.target, route);
        ASSERT_EQ(route.size(), c.route.size());
        for (std::size_t k = 0; k < route.size(); ++k) {
            EXPECT_FLOAT_EQ(route[k].first, c.route[k].first) << "point " << k;
            EXPECT_FLOAT_EQ(route[k].second, c.route[k].second) << "point " << k;
        }
    }
}

TEST(RouteFinding, EveryRouteIsAxisAlignedAndEndsAtTheTarget) {
    // A small grid of streets with a gap, and positions on and off the streets.
    ActorRoadMap map;
    // Streets along both axes at 0, 4, 8 and 12 form a grid of blocks.
    for (int k = 0; k <= 12; k += 4) {
        AddStreetI(map, 0, 12, k);
        AddStreetJ(map, k, 0, 12);
    }
    // Removing (6,8) breaks the street at j = 8 between two crossings.
    map.cells.erase({6, 8});
    AddStreetI(map, 20, 24, 20); // an island
    // A fixed seed makes every run draw the same 300 position and target pairs.
    vux::Random random(7);
    for (int n = 0; n < 300; ++n) {
        const FloatPair position{random.NextFraction() * 30.0f - 3.0f, random.NextFraction() * 30.0f - 3.0f};
        const FloatPair target{random.NextFraction() * 30.0f - 3.0f, random.NextFraction() * 30.0f - 3.0f};
        Route route;
        PlanRoute(map, position, target, route);
        SCOPED_TRACE(n);
        ExpectWalkableRoute(position, target, route);
    }
}

TEST(RouteFinding, WalkRoadsFollowsTheWall) {
    // A dead-end street going East from (0,0) to (3,0).
    ActorRoadMap deadEnd;
    AddStreetI(deadEnd, 0, 3, 0);
    int heading = DirectionNone;
    bool rightHand = true;
    Route route;
    // The walk goes East to the dead end, turns back and stops when it reaches the start again,
    // well inside the budget. The hand flips from right to left on the way.
    WalkRoads(deadEnd, {0, 0}, {0, 0}, 100.0f, heading, rightHand, route);
    EXPECT_FALSE(rightHand);
    const Route expected{{1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}};
    EXPECT_EQ(route, expected);
    EXPECT_EQ(heading, DirectionWest);

    // The budget limits the steps of one call; heading carries over.
    heading = DirectionNone;
    // A budget of 0.3 still buys one step, and the 2.0 budget below buys two. Each call replaces
    // the route.
    WalkRoads(deadEnd, {0, 0}, {0, 0}, 0.3f, heading, rightHand, route);
    EXPECT_EQ(route, (Route{{1, 0}}));
    EXPECT_EQ(heading, DirectionEast);
    // The walk resumes from (1,0) with the East heading kept from the previous call.
    WalkRoads(deadEnd, {1, 0}, {0, 0}, 2.0f, heading, rightHand, route);
    EXPECT_EQ(route, (Route{{2, 0}, {3, 0}}));

    // No budget, or no street next to the start: no move.
    WalkRoads(deadEnd, {0, 0}, {0, 0}, 0.0f, heading, rightHand, route);
    EXPECT_TRUE(route.empty());
    heading = DirectionNone;
    // (0,5) has no street beside it, so the heading is left as none.
    WalkRoads(deadEnd, {0, 5}, {0, 5}, 5.0f, heading, rightHand, route);
    EXPECT_TRUE(route.empty());
    EXPECT_EQ(heading, DirectionNone);
}

TEST(RouteFinding, WalkRoadsRoundTheBlockWithTheRightHand) {
    // A square block of streets: from (0,0) with West free she goes West with
    // the right hand, keeps turning right and comes back.
    ActorRoadMap block;
    // Together with the three lines below, this forms the border of a 3 by 3 square; its centre
    // (-1,1) is not a road.
    AddStreetI(block, -2, 0, 0);
    AddStreetI(block, -2, 0, 2);
    AddStreetJ(block, -2, 0, 2);
    AddStreetJ(block, 0, 0, 2);
    int heading = DirectionNone;
    bool rightHand = false;
    Route route;
    // The walk starts with the left hand and comes out with the right. It takes eight steps round
    // the border and stops back at (0,0).
    WalkRoads(block, {0, 0}, {0, 0}, 50.0f, heading, rightHand, route);
    EXPECT_TRUE(rightHand);
    const Route expected{{-1, 0}, {-2, 0}, {-2, 1}, {-2, 2}, {-1, 2}, {0, 2}, {0, 1}, {0, 0}};
    EXPECT_EQ(route, expected);
}

class RoadMapBuilderTest : public test::ModelTest {};

TEST_F(RoadMapBuilderTest, StreetFootprintsOfTheDecade) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    GroundMap& map = *city->GetGroundMap();
    // The fixture map has one two-cell street, from decade 2 on.
    EXPECT_TRUE(BuildRoadMap(map, 1)->IsEmpty());
    const vux::RefCounterPtr<ActorRoadMap> roads = BuildRoadMap(map, 2);
    EXPECT_EQ(roads->cells, (std::set<RoadCell>{{-2, 4}, {-1, 4}}));

    // The builder starts from an empty map.
    vux::RefCounterPtr<ActorRoadMap> reused(new ActorRoadMap());
    // A cell is placed in the map before the builder is made, so the check below shows that the
    // builder's constructor empties the map it is given.
    reused->Insert(50, 50);
    RoadMapBuilder builder(reused);
    EXPECT_TRUE(reused->IsEmpty());
}

} // namespace
} // namespace CityCore
