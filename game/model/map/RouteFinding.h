#pragma once
// Routes of the character along the streets: the nearest street cell, the
// corner points of a shortest street route, and the step-by-step walk around
// the block. Directions are 1 East (+i), 2 West (-i), 3 North (+j),
// 4 South (-j), 0 none.

#include <deque>

#include "model/base/ValueTypes.h"
#include "model/map/ActorRoadMap.h"

namespace CityCore {

enum RouteDirection { DirectionNone = 0, DirectionEast = 1, DirectionWest = 2, DirectionNorth = 3, DirectionSouth = 4 };

// Points walked from front to back.
using Route = std::deque<FloatPair>;

// Positions farther off than this (or not finite) come only from damaged
// data; they are refused instead of searched ring by ring.
inline constexpr float kMaxRoutePosition = 1.0e6f;
bool IsValidRoutePosition(const FloatPair& position);

// The road cell nearest to the position: the rounded cell, else the first
// road cell of the nearest ring of cells at equal Manhattan distance, rings
// searched from their East corner through South, West and North.
bool FindNearestRoadCell(const ActorRoadMap& roadMap, const FloatPair& position, RoadCell& cell);

// The street route from position to target, or the straight two-leg route
// (along j, then along i) when there is none. Empty when they are equal.
void PlanRoute(const ActorRoadMap& roadMap, const FloatPair& position, const FloatPair& target, Route& route);

// Corner points of a shortest street route; false when either end has no
// road near it or the streets do not connect.
bool RouteSearch(const ActorRoadMap& roadMap, const FloatPair& position, const FloatPair& target, Route& route);

// The wall-following walk: at most `stepBudget` cells from start, ending at
// the stop cell. Heading and side preference carry over between calls.
void WalkRoads(const ActorRoadMap& roadMap, const RoadCell& start, const RoadCell& stop, float stepBudget, int& heading,
               bool& rightHand, Route& route);

} // namespace CityCore
