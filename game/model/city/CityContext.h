#pragma once
// What the city's own parts (the building office, the level and its to-do
// verifiers) use of the running game: its components, asked on each use,
// and the actor's task queue.

#include "core/RefCounter.h"
#include "model/base/LevelIndexSource.h"
#include "model/city/CityModelSource.h"
#include "model/map/GroundMapSource.h"

namespace CityCore {

class BankAccount;
class BuildingOffice;
class CityClock;
class CityStatistics;
class ExpertBonus;
class PlayTaskQueue;
class TutorMode;

class CityContext : public LevelIndexSource, public GroundMapSource, public CityModelSource {
public:
    virtual const vux::RefCounterPtr<CityClock>& GetClock() const = 0;
    virtual const vux::RefCounterPtr<BankAccount>& GetBankAccount() const = 0;
    virtual const vux::RefCounterPtr<CityStatistics>& GetStatistics() const = 0;
    virtual const vux::RefCounterPtr<BuildingOffice>& GetBuildingOffice() const = 0;
    virtual const vux::RefCounterPtr<ExpertBonus>& GetExpertBonus() const = 0;
    virtual const vux::RefCounterPtr<TutorMode>& GetTutorMode() const = 0;
    // The actor's planned-task queue, registered by the actor; null without one.
    virtual PlayTaskQueue* GetTaskQueue() const = 0;
    virtual void SetTaskQueue(PlayTaskQueue* queue) = 0;
};

} // namespace CityCore
