// The walking character: following routes, moving to and acting at buildings, the whirl, persistence
#include "model/work/ActorGirl.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/SettingsLoader.h"
#include "core/XmlNode.h"
#include "model/base/SavedValues.h"
#include "model/buildings/Building.h"

namespace CityCore {

namespace {

// Straight-line (Euclidean) distance between two points.
float Distance(const FloatPair& a, const FloatPair& b) { return std::hypot(b.first - a.first, b.second - a.second); }

// Rounds each coordinate to the nearest whole number, with halves going up: (2.5, -1.5) becomes
// (3, -1), because floor(-1.5 + 0.5) = -1.
FloatPair RoundedCell(const FloatPair& position) {
    return FloatPair{std::floor(position.first + 0.5f), std::floor(position.second + 0.5f)};
}

} // namespace

// Adds up the straight legs from the position through each route point in order, and an empty
// route gives 0. For example, from (0, 0) via (3, 0) to (3, 4) the length is 3 + 4 = 7.
float GetRouteLength(const FloatPair& position, const Route& route) {
    float length = 0.0f;
    FloatPair current = position;
    for (const FloatPair& point : route) {
        length += Distance(current, point);
        current = point;
    }
    return length;
}

// The start position from the settings is used only when it parses and IsValidRoutePosition
// accepts it. Otherwise Position keeps its default value.
ActorGirl::ActorGirl() : m_speed(new ActorGirlSpeedCalculator()), m_roadMap(new ActorRoadMap()) {
    float x = 0.0f, y = 0.0f;
    const std::wstring text =
        vux::GetProjectSettings()->GetValue(L"GameParameters/Gameplay/MapViewStartPosition", std::wstring());
    if (vux::ParseFloatPair(text, x, y) && IsValidRoutePosition(FloatPair{x, y})) Position = FloatPair{x, y};
}

ActorGirl::~ActorGirl() = default;

void ActorGirl::ResetSpeedCalculator() {
    m_speed = vux::RefCounterPtr<ActorGirlSpeedCalculator>(new ActorGirlSpeedCalculator());
}

void ActorGirl::SetRoadMap(const vux::RefCounterPtr<ActorRoadMap>& roadMap) {
    // A null map, or the map she already holds, changes nothing, so she is not snapped again. When
    // FindNearestRoadCell finds no cell, she keeps her position on the new map.
    if (!roadMap || roadMap == m_roadMap) return;
    m_roadMap = roadMap;
    RoadCell cell;
    if (FindNearestRoadCell(*m_roadMap, Position, cell))
        Position = FloatPair{static_cast<float>(cell.first), static_cast<float>(cell.second)};
}

// Spends a budget of GoingSpeed * dt along the route. Each point she fully reaches is popped and
// its distance taken off the budget. The first point out of reach is approached by budget / d and
// stays queued. With speed 10, dt 0.1, a start at (0, 0) and route (0.4, 0), (0.4, 2), she first
// reaches (0.4, 0) with 0.6 left, then goes 0.3 of the next leg and ends at (0.4, 0.6).
int ActorGirl::FollowRoute(float dt) {
    float budget = GoingSpeed * dt;
    int direction = DirectionNone;
    FloatPair current = Position;
    while (!m_route.empty()) {
        const FloatPair p = m_route.front();
        // The x difference is checked first, so a diagonal leg reports east or west. Increasing y
        // counts as north.
        if (p.first > current.first)
            direction = DirectionEast;
        else if (p.first < current.first)
            direction = DirectionWest;
        else if (p.second > current.second)
            direction = DirectionNorth;
        else if (p.second < current.second)
            direction = DirectionSouth;
        else
            direction = DirectionNone;
        const float d = Distance(current, p);
        if (d > budget) {
            const float fraction = budget / d;
            current.first += (p.first - current.first) * fraction;
            current.second += (p.second - current.second) * fraction;
            break;
        }
        current = p;
        budget -= d;
        m_route.pop_front();
    }
    // True only when she actually moved this frame, so a zero dt or an empty route reads as
    // standing.
    m_walking = current != Position;
    Position = current;
    return direction;
}

bool ActorGirl::MoveTo(Building* building, const FloatPair& target, float dt) {
    m_building = building;
    if (Position == target) {
        m_walking = false;
        return true;
    }
    // The route is replanned only when it is empty or ends somewhere else. The speed is chosen
    // once per plan from the whole route's length, so it stays fixed for that route.
    if (m_route.empty() || m_route.back() != target) {
        PlanRoute(*m_roadMap, Position, target, m_route);
        GoingSpeed = m_speed->GetSpeed(GetRouteLength(Position, m_route));
    }
    State = FollowRoute(dt);
    return m_route.empty();
}

// Once she arrives there are three cases. If she is already in the action, it returns true. If
// there is no handler, the state switches at once. Otherwise a whirl starts and the call returns
// false until FinishWirl sets State, after which the next call passes the State == action check.
bool ActorGirl::MoveToAndAct(Building* building, const FloatPair& target, ActorState action, float dt) {
    if (!MoveTo(building, target, dt)) return false;
    if (State == action) return true;
    if (m_wirlHandler == nullptr) {
        State = action;
        return true;
    }
    // The running flag stops the animation from being restarted every frame while it plays.
    if (!m_wirlRunning) BeginWirl(action);
    return false;
}

// The first call fixes the rounded current cell as the stop cell. The walk counts as over only
// when Position equals that cell exactly, and a later call then starts a new walk.
bool ActorGirl::Wander(float dt) {
    if (!m_ownWalkStarted) {
        m_stopCell = RoundedCell(Position);
        m_heading = DirectionNone;
        m_ownWalkStarted = true;
        m_route.clear();
        // She walks at the plain run speed, because the route comes in pieces and has no overall
        // length to pick an accelerator from.
        GoingSpeed = m_speed->GetRunSpeed();
    }
    // Each refill starts from her rounded cell and passes the frame's step length, m_heading and
    // m_rightHand on to WalkRoads.
    if (m_route.empty()) {
        const FloatPair start = RoundedCell(Position);
        WalkRoads(*m_roadMap, RoadCell{static_cast<int>(start.first), static_cast<int>(start.second)},
                  RoadCell{static_cast<int>(m_stopCell.first), static_cast<int>(m_stopCell.second)}, GoingSpeed * dt,
                  m_heading, m_rightHand, m_route);
    }
    const int direction = FollowRoute(dt);
    m_ownWalkStarted = Position != m_stopCell;
    State = m_ownWalkStarted ? direction : StateIdle;
    return !m_ownWalkStarted;
}

// The target is taken only on the first call, so later frames do not chase a rounded cell that
// changes as she moves. From (4.6, 2.2) she heads for (5, 2).
bool ActorGirl::ReturnToCell(float dt) {
    if (!m_returning) {
        m_returning = true;
        m_returnTarget = RoundedCell(Position);
        m_route.clear();
    }
    if (Position == m_returnTarget) {
        m_returning = false;
        m_walking = false;
        State = StateIdle;
        return true;
    }
    if (m_route.empty() || m_route.back() != m_returnTarget) {
        PlanRoute(*m_roadMap, Position, m_returnTarget, m_route);
        GoingSpeed = m_speed->GetSpeed(GetRouteLength(Position, m_route));
    }
    State = FollowRoute(dt);
    // An emptied route counts as arrival. The returning flag is cleared so that the next call
    // takes a new target.
    if (!m_route.empty()) return false;
    m_returning = false;
    State = StateIdle;
    return true;
}

// This leaves m_route and any running whirl untouched.
void ActorGirl::ResetWalk() {
    m_heading = DirectionNone;
    m_ownWalkStarted = false;
    m_returning = false;
    State = StateIdle;
}

// The pending state and the flag are set before the handler is called, so the handler can read
// them, and a FinishWirl called from inside StartWirl still finds the flag set.
void ActorGirl::BeginWirl(ActorState state) {
    m_pendingState = state;
    m_wirlRunning = true;
    m_wirlHandler->StartWirl(state);
}

bool ActorGirl::SetAction(ActorState state) {
    if (State == state) return true;
    if (m_wirlHandler == nullptr) {
        State = state;
        return true;
    }
    if (!m_wirlRunning) BeginWirl(state);
    return false;
}

// A stray or repeated call with no whirl running does not overwrite State.
void ActorGirl::FinishWirl() {
    if (!m_wirlRunning) return;
    m_wirlRunning = false;
    State = m_pendingState;
}

// Passing the handler already held does nothing. A new handler restarts the same pending change.
// Removing the handler finishes the whirl at once, so the pending state is not left stuck.
void ActorGirl::SetWirlHandler(ActorGirlWirlHandler* handler) {
    if (handler == m_wirlHandler) return;
    m_wirlHandler = handler;
    if (!m_wirlRunning) return;
    if (handler != nullptr)
        handler->StartWirl(m_pendingState);
    else
        FinishWirl();
}

// Saves a settled state. During her own walk she is saved idle at the walk's stop cell, and during
// a whirl she is saved in the pending state. The walk case is checked first.
void ActorGirl::Save(vux::XmlNode& node) {
    ActorState state = static_cast<ActorState>(State);
    FloatPair position = Position;
    if (m_ownWalkStarted) {
        state = StateIdle;
        position = m_stopCell;
    } else if (m_wirlRunning) {
        state = m_pendingState;
    }
    WriteActorState(node, L"State", state);
    WriteFloatPair(node, L"Position", position);
    WriteSavedFloat(node, L"GoingSpeed", GoingSpeed);
}

void ActorGirl::Load(vux::XmlNode& node) {
    m_heading = DirectionNone;
    m_ownWalkStarted = false;
    m_returning = false;
    State = StateIdle;
    // All three values are read and the position is checked before State, Position or GoingSpeed
    // takes a loaded value.
    const float speed = ReadRequiredFiniteFloat(node, L"GoingSpeed");
    const ActorState state = ReadRequiredActorState(node, L"State");
    FloatPair position =
        m_bounds ? ReadRequiredMapPosition(node, L"Position", *m_bounds) : ReadRequiredFloatPair(node, L"Position");
    if (!IsValidRoutePosition(position)) node.RaiseMissingChild(L"Position");
    GoingSpeed = speed;
    State = state;
    Position = position;
    // The route, the walking flag and the whirl are dropped, and the handler is told to cancel,
    // because the loaded State replaces the state being animated towards.
    m_wirlRunning = false;
    m_walking = false;
    m_route.clear();
    if (m_wirlHandler != nullptr) m_wirlHandler->CancelWirl();
}

} // namespace CityCore
