#pragma once
// The walking character who carries out the player's tasks: her position in
// cells, her state (idle, running one of four ways, or one of six actions),
// her speed and the route she walks. State changes into and out of actions
// are animated by the presentation through the whirl handler.

#include <optional>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/EnumNames.h"
#include "model/base/ValueTypes.h"
#include "model/buildings/Building.h"
#include "model/map/ActorRoadMap.h"
#include "model/map/RouteFinding.h"
#include "model/work/ActorGirlSpeedCalculator.h"
#include "model/work/ActorGirlWirlHandler.h"

namespace CityCore {

class ActorGirl : public virtual vux::RefCounter, public vux::XmlSerializable {
public:
    // Position from "GameParameters/Gameplay/MapViewStartPosition", (0, 0)
    // when absent or malformed.
    ActorGirl();
    ~ActorGirl() override;
    ActorGirl(const ActorGirl&) = delete;
    ActorGirl& operator=(const ActorGirl&) = delete;

    // One frame of walking to a work position; true once she stands on it.
    bool MoveTo(Building* building, const FloatPair& target, float dt);
    // Walks, then changes to the action; true when she is there and in it.
    bool MoveToAndAct(Building* building, const FloatPair& target, ActorState action, float dt);
    // One frame of her own walk around the block; true when it has ended.
    bool Wander(float dt);
    // One frame of the walk back onto the nearest whole cell, without whirl;
    // true once she stands there (the target is taken when the walk begins).
    bool ReturnToCell(float dt);
    // Her own walk and the walk back start afresh; she stands idle.
    void ResetWalk();

    // Takes the map and moves her onto its nearest road cell.
    void SetRoadMap(const vux::RefCounterPtr<ActorRoadMap>& roadMap);
    const vux::RefCounterPtr<ActorRoadMap>& GetRoadMap() const { return m_roadMap; }
    vux::RefCounterPtr<Building> GetBuilding() const { return m_building; }
    void ResetSpeedCalculator();
    const vux::RefCounterPtr<ActorGirlSpeedCalculator>& GetSpeedCalculator() const { return m_speed; }
    // Loaded positions are clamped to these cells once the map is known.
    void SetPositionBounds(const vux::RectI& cells) { m_bounds = cells; }

    // The state change without walking; true when the state is current.
    bool SetAction(ActorState state);
    // Called by the presentation when the whirl animation has ended.
    void FinishWirl();
    // The character drawer registers itself, and null when it goes. A handler
    // set while a whirl runs takes it over.
    void SetWirlHandler(ActorGirlWirlHandler* handler);
    ActorGirlWirlHandler* GetWirlHandler() const { return m_wirlHandler; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    // Read by the presentation.
    bool IsWirlRunning() const { return m_wirlRunning; }
    ActorState GetPendingState() const { return m_pendingState; }
    // She moved in her last movement step (the footstep sound plays).
    bool IsWalking() const { return m_walking; }
    bool IsOwnWalkStarted() const { return m_ownWalkStarted; }
    const Route& GetRoute() const { return m_route; }

    int State = StateIdle;
    FloatPair Position;
    float GoingSpeed = 1.0f;

private:
    // Moves along the route by GoingSpeed * dt; returns the direction of the
    // last segment processed (0 when none).
    int FollowRoute(float dt);
    void BeginWirl(ActorState state);

    vux::RefCounterPtr<Building> m_building;
    vux::RefCounterPtr<ActorGirlSpeedCalculator> m_speed;
    Route m_route;
    vux::RefCounterPtr<ActorRoadMap> m_roadMap;
    bool m_wirlRunning = false;
    ActorState m_pendingState = StateIdle;
    ActorGirlWirlHandler* m_wirlHandler = nullptr;
    bool m_ownWalkStarted = false;
    FloatPair m_stopCell;
    int m_heading = DirectionNone;
    bool m_rightHand = false;
    bool m_walking = false;
    bool m_returning = false;
    FloatPair m_returnTarget;
    std::optional<vux::RectI> m_bounds;
};

// Distance along the route from the position through every point.
float GetRouteLength(const FloatPair& position, const Route& route);

} // namespace CityCore
