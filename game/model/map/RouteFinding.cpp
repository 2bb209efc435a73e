// The nearest street cell, shortest street routes by their corners, and the walk around the block
#include "model/map/RouteFinding.h"

#include <cmath>
#include <limits>
#include <map>

namespace CityCore {

namespace {

FloatPair ToPoint(const RoadCell& cell) {
    return FloatPair{static_cast<float>(cell.first), static_cast<float>(cell.second)};
}

// North increases the second coordinate and South decreases it; any other value leaves the cell
// where it is.
RoadCell Step(const RoadCell& cell, int direction) {
    switch (direction) {
    case DirectionEast:
        return {cell.first + 1, cell.second};
    case DirectionWest:
        return {cell.first - 1, cell.second};
    case DirectionNorth:
        return {cell.first, cell.second + 1};
    case DirectionSouth:
        return {cell.first, cell.second - 1};
    default:
        return cell;
    }
}

int Opposite(int direction) {
    switch (direction) {
    case DirectionEast:
        return DirectionWest;
    case DirectionWest:
        return DirectionEast;
    case DirectionNorth:
        return DirectionSouth;
    case DirectionSouth:
        return DirectionNorth;
    default:
        return DirectionNone;
    }
}

// Clockwise turns: East to South to West to North and back to East.
int RightOf(int direction) {
    switch (direction) {
    case DirectionEast:
        return DirectionSouth;
    case DirectionNorth:
        return DirectionEast;
    case DirectionWest:
        return DirectionNorth;
    case DirectionSouth:
        return DirectionWest;
    default:
        return DirectionNone;
    }
}

// For example, East: its right is South, whose opposite is North.
int LeftOf(int direction) { return Opposite(RightOf(direction)); }

// Rings beyond this are not walked cell by cell: a scan over the road cells
// with the same order gives the same answer in bounded time.
constexpr int kRingSearchLimit = 64;

// Place of an offset (Manhattan length r > 0) along its ring, in the order
// the ring walk tests it: East corner towards South, West, North.
long long RingIndex(int di, int dj, long long r) {
    // For r = 2: (2,0) gives 0, (1,-1) gives 1, (0,-2) gives 2, (-1,-1) gives 3, (-2,0) gives 4,
    // (-1,1) gives 5, (0,2) gives 6 and (1,1) gives 7, which is the walk order of kSteps from
    // (r,0).
    if (di > 0 && dj <= 0) return -static_cast<long long>(dj);
    if (di <= 0 && dj < 0) return r - di;
    if (di < 0 && dj >= 0) return 2 * r + dj;
    return 3 * r + di;
}

bool ScanNearest(const ActorRoadMap& roadMap, const RoadCell& center, RoadCell& cell) {
    bool found = false;
    long long bestDistance = 0, bestIndex = 0;
    for (const RoadCell& candidate : roadMap.cells) {
        const long long di = static_cast<long long>(candidate.first) - center.first;
        const long long dj = static_cast<long long>(candidate.second) - center.second;
        const long long distance = std::llabs(di) + std::llabs(dj);
        const long long index = distance == 0 ? 0 : RingIndex(static_cast<int>(di), static_cast<int>(dj), distance);
        // Candidates are ranked by Manhattan distance, then by ring index, so a tie picks the cell
        // the ring walk would have met first.
        if (!found || distance < bestDistance || (distance == bestDistance && index < bestIndex)) {
            found = true;
            bestDistance = distance;
            bestIndex = index;
            cell = candidate;
        }
    }
    return found;
}

} // namespace

bool IsValidRoutePosition(const FloatPair& position) {
    // Rejects NaN, infinities and any coordinate beyond kMaxRoutePosition in either direction.
    return std::isfinite(position.first) && std::isfinite(position.second) &&
           std::fabs(position.first) <= kMaxRoutePosition && std::fabs(position.second) <= kMaxRoutePosition;
}

bool FindNearestRoadCell(const ActorRoadMap& roadMap, const FloatPair& position, RoadCell& cell) {
    if (roadMap.IsEmpty() || !IsValidRoutePosition(position)) return false;
    // Rounds half up: 2.5 gives 3 and -2.5 gives -2.
    const RoadCell center{static_cast<int>(std::floor(position.first + 0.5f)),
                          static_cast<int>(std::floor(position.second + 0.5f))};
    if (roadMap.Contains(center)) {
        cell = center;
        return true;
    }
    static constexpr int kSteps[4][2] = {{-1, -1}, {-1, +1}, {+1, +1}, {+1, -1}};
    // Each ring starts at (center + r, center) and takes r steps along each of the four diagonals,
    // testing 4r cells.
    for (int r = 1; r <= kRingSearchLimit; ++r) {
        RoadCell current{center.first + r, center.second};
        for (const auto& step : kSteps) {
            for (int k = 0; k < r; ++k) {
                if (roadMap.Contains(current)) {
                    cell = current;
                    return true;
                }
                current.first += step[0];
                current.second += step[1];
            }
        }
    }
    // Reached only when no road lies within kRingSearchLimit; the result is the same cell the ring
    // walk would have found further out.
    return ScanNearest(roadMap, center, cell);
}

void PlanRoute(const ActorRoadMap& roadMap, const FloatPair& position, const FloatPair& target, Route& route) {
    route.clear();
    // An actor already at its target gets an empty route.
    if (target == position) return;
    if (RouteSearch(roadMap, position, target, route)) return;
    route.clear();
    // The fallback is an L shape that changes the second coordinate first. For example, from (1,1)
    // to (4,6) the route is (1,6), then (4,6).
    route.push_back(FloatPair{position.first, target.second});
    route.push_back(target);
}

bool RouteSearch(const ActorRoadMap& roadMap, const FloatPair& position, const FloatPair& target, Route& route) {
    RoadCell start, goal;
    if (!FindNearestRoadCell(roadMap, position, start) || !FindNearestRoadCell(roadMap, target, goal)) return false;

    // Maps each reached cell to the direction it was entered by, and also serves as the visited
    // set; start is not inserted.
    std::map<RoadCell, int> entered;
    std::deque<RoadCell> queue{start};
    // The neighbour order decides which of several equally short routes is kept: West is tried
    // first.
    static constexpr int kNeighbourOrder[4] = {DirectionWest, DirectionEast, DirectionNorth, DirectionSouth};
    while (!queue.empty()) {
        const RoadCell cell = queue.front();
        queue.pop_front();
        // The search stops once the goal is taken from the queue; every cell on its route is
        // already recorded.
        if (cell == goal) break;
        for (int direction : kNeighbourOrder) {
            const RoadCell next = Step(cell, direction);
            if (roadMap.Contains(next) && entered.emplace(next, direction).second) queue.push_back(next);
        }
    }

    Route corners;
    RoadCell p = goal;
    int previous = DirectionNone;
    // Walking back from the goal, a cell is kept when its entry direction differs from the one
    // after it, so only turn cells and the goal become corners; start is never pushed here.
    while (p != start) {
        const auto found = entered.find(p);
        // The goal was never reached, so there is no route; PlanRoute then uses its L-shaped
        // fallback.
        if (found == entered.end()) return false;
        const int direction = found->second;
        if (direction != previous) corners.push_front(ToPoint(p));
        p = Step(p, Opposite(direction));
        previous = direction;
    }

    const FloatPair startPoint = ToPoint(start);
    // An actor off its start cell first moves along the second coordinate to the start cell's row,
    // then onto the cell: the corners become the elbow, then the start.
    if (startPoint != position) {
        corners.push_front(startPoint);
        corners.push_front(FloatPair{position.first, startPoint.second});
    }
    const FloatPair goalPoint = ToPoint(goal);
    // The route leaves the road at the goal cell through the elbow (goal x, target y) and ends at
    // the exact target.
    if (goalPoint != target) {
        corners.push_back(FloatPair{goalPoint.first, target.second});
        corners.push_back(target);
    }
    // route is only replaced on success; when RouteSearch returns false, it leaves route as it
    // was.
    route.swap(corners);
    return true;
}

void WalkRoads(const ActorRoadMap& roadMap, const RoadCell& start, const RoadCell& stop, float stepBudget, int& heading,
               bool& rightHand, Route& route) {
    route.clear();
    // A budget of zero, a negative budget or NaN gives an empty route.
    if (!(stepBudget > 0.0f)) return;
    RoadCell current = start;
    int steps = 0;
    for (;;) {
        RoadCell next = current;
        // Without a heading, the first free neighbour is taken in the order West, East, South,
        // North, each with its fixed hand side.
        if (heading == DirectionNone) {
            struct Choice {
                int direction;
                bool rightHand;
            };
            static constexpr Choice kFirst[4] = {
                {DirectionWest, true}, {DirectionEast, false}, {DirectionSouth, true}, {DirectionNorth, false}};
            bool chosen = false;
            for (const Choice& choice : kFirst) {
                if (roadMap.Contains(Step(current, choice.direction))) {
                    heading = choice.direction;
                    rightHand = choice.rightHand;
                    chosen = true;
                    break;
                }
            }
            // A cell with no road neighbour gives an empty route and leaves heading at
            // DirectionNone.
            if (!chosen) return;
            next = Step(current, heading);
        } else {
            // Follows the hand side: turn towards it if free, else go straight, else turn away,
            // else turn back. For example, heading East with the right hand tries South, then
            // East, then North, then West.
            const int preferred = rightHand ? RightOf(heading) : LeftOf(heading);
            const int other = Opposite(preferred);
            if (roadMap.Contains(Step(current, preferred)))
                heading = preferred;
            else if (roadMap.Contains(Step(current, heading)))
                ;
            else if (roadMap.Contains(Step(current, other)))
                heading = other;
            else
                heading = Opposite(heading);
            next = Step(current, heading);
        }
        current = next;
        // The start cell itself is never added; the route holds only cells stepped onto.
        route.push_back(ToPoint(current));
        ++steps;
        // A budget of 2.5 allows 3 steps and a budget of 3 also allows 3. heading and rightHand
        // stay updated, so the next call can carry on the same walk.
        if (current == stop || !(static_cast<float>(steps) < stepBudget)) return;
    }
}

} // namespace CityCore
