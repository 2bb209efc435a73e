#pragma once
// The hurricane of a level: announced shortly before the level's start delay,
// sent from one water cell to another over the buildings it is to destroy, and
// the ruins it leaves behind.

#include <deque>
#include <vector>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/city/CityModelEventSink.h"
#include "model/content/LevelDescription.h"
#include "model/level/Hurricane.h"
#include "model/level/LevelContext.h"
#include "model/level/Ruin.h"

namespace CityCore {

class Disaster;

class DisasterEventSink {
public:
    virtual ~DisasterEventSink() = default;
    virtual void HurricaneAnnounced(Disaster* /*disaster*/) {}
    virtual void HurricaneAdded(Disaster* /*disaster*/, Hurricane* /*hurricane*/) {}
    virtual void HurricaneRemoved(Disaster* /*disaster*/, Hurricane* /*hurricane*/) {}
    virtual void RuinAdded(Disaster* /*disaster*/, Ruin* /*ruin*/) {}
    virtual void RuinRemoved(Disaster* /*disaster*/, Ruin* /*ruin*/) {}
};

struct HurricaneTargets {
    int capacity = 0;
    int relax = 0;
    int need = 0;
    int tiles = 0;
};

class Disaster : public vux::XmlSerializable,
                 public virtual vux::RefCounter,
                 public vux::EventSourceT<DisasterEventSink>,
                 public CityModelEventSink {
public:
    static constexpr float kDefaultWarningTime = 3.0f;

    using RuinList = std::vector<vux::RefCounterPtr<Ruin>>;
    using HurricaneList = std::vector<vux::RefCounterPtr<Hurricane>>;

    explicit Disaster(LevelContext* city);
    ~Disaster() override;
    Disaster(const Disaster&) = delete;
    Disaster& operator=(const Disaster&) = delete;

    // The frame step, also in demolish mode: in-progress ruins, ruins,
    // hurricanes, then the scheduler.
    void Update(float dt);

    const RuinList& GetInProgressRuins() const { return m_inProgressRuins; }
    const RuinList& GetRuins() const { return m_ruins; }
    const HurricaneList& GetHurricanes() const { return m_hurricanes; }
    int GetStartedLevel() const { return m_startedLevel; }
    int GetWarnedLevel() const { return m_warnedLevel; }
    float GetWarningTime() const { return m_warningTime; }

    HurricaneTargets ComputeTargets(const HurricaneParameters& parameters) const;
    void ChoosePathEnds(FloatPair& start, FloatPair& end) const;
    // The path from start over the victims to end; the victims in path order.
    std::deque<FloatPair> BuildPath(FloatPair start, FloatPair end, const HurricaneTargets& targets,
                                    std::vector<vux::RefCounterPtr<Building>>& victims) const;

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    void BuildingRemoved(CityModel* model, Building* building) override;
    void StartBuild(CityModel* model, Building* building) override;

private:
    void UpdateInProgressRuins();
    void UpdateRuins(float dt);
    void MoveHurricanes(float dt);
    void RunScheduler();
    void StartHurricane();
    void HitRuinsAt(FloatPair position);

    LevelContext* m_city;
    RuinList m_inProgressRuins;
    RuinList m_ruins;
    HurricaneList m_hurricanes;
    int m_startedLevel = 0;
    int m_warnedLevel = 0;
    float m_warningTime = kDefaultWarningTime;
};

} // namespace CityCore
