#pragma once
// A player for the headless simulation: called before every frame of the
// running game, and when a level starts.

namespace CityCore::sim {

class SimDriver;

class SimPolicy {
public:
    virtual ~SimPolicy() = default;
    virtual void OnLevelStart(SimDriver& /*driver*/) {}
    virtual void OnFrame(SimDriver& driver) = 0;
};

// Plays nothing: time runs and the levels are lost.
class IdlePolicy : public SimPolicy {
public:
    void OnFrame(SimDriver& /*driver*/) override {}
};

} // namespace CityCore::sim
