#pragma once
// The runners of the click-management lessons: finding a service call on the map and answering it.

#include "game/cityview/GroundScrollerEventSink.h"
#include "game/screens/tutorial/runners/TextLessonRunners.h"
#include "model/buildings/Building.h"
#include "model/city/CityModelEventSink.h"

namespace Tidewell {

class TutorLessonRunnerCm : public TutorLessonRunnerSimple {
public:
    using TutorLessonRunnerSimple::TutorLessonRunnerSimple;
};

// "cm1": waits until a building with a service call is in view; without one queued, the model is made to start a
// call at once and the map scrolls to cell (10, 30). With no call ever coming, only the skip button ends it.
class TutorLessonRunnerCm1 : public TutorLessonRunnerCm,
                             public CityCore::GroundScrollerEventSink,
                             public CityCore::CityModelEventSink {
public:
    using TutorLessonRunnerCm::TutorLessonRunnerCm;
    ~TutorLessonRunnerCm1() override;

    void Start() override;
    void Stop() override;
    bool IsFinished() override;

    void AutoScrollFinished(CityCore::GroundScroller* scroller) override;
    void ClickStateChanged(CityCore::CityModel* model, CityCore::Building* building, int flags) override;

    bool IsScrollDone() const { return m_scrollDone; }
    CityCore::Building* GetBuilding() const { return m_building.Get(); }

private:
    void Unsubscribe();

    bool m_scrollDone = true;
    bool m_subscribed = false;
    vux::RefCounterPtr<CityCore::Building> m_building;
};

// "cm2": points at the building of the first queued service task; finished once its call is gone or started.
class TutorLessonRunnerCm2 : public TutorLessonRunnerCm {
public:
    using TutorLessonRunnerCm::TutorLessonRunnerCm;

    void Start() override;
    bool IsFinished() override;

    CityCore::Building* GetBuilding() const { return m_building.Get(); }

private:
    vux::RefCounterPtr<CityCore::Building> m_building;
};

} // namespace Tidewell
