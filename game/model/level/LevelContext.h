#pragma once
// What the level's and the player's parts (the hurricane, the balance records,
// the actor and its tasks) use of the running game beyond the city's parts.

#include "core/RefCounter.h"
#include "model/base/ValueTypes.h"
#include "model/city/CityContext.h"

namespace CityCore {

class Building;
class BuildLicense;
class Level;

class LevelContext : public CityContext {
public:
    virtual const vux::RefCounterPtr<Level>& GetLevel() const = 0;
    virtual const vux::RefCounterPtr<BuildLicense>& GetBuildLicense() const = 0;
    // Where the map view starts, in cells; (-1, -1) when the settings give none.
    virtual FloatPair GetMapViewStartPosition() const = 0;
    // Drops the player's tasks on a building a hurricane destroys.
    virtual void RemoveTasksOfBuilding(Building* building) = 0;
};

} // namespace CityCore
