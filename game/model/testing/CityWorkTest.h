#pragma once
// Fixture of the suites of the character's work: the model fixture with the
// work building types, a running game over them, deterministic ids, a seeded
// generator and a fake task queue registered with the game.

#include <string>

#include "model/buildings/Building.h"
#include "model/play/PlayCity.h"
#include "model/testing/FakeTaskQueue.h"
#include "model/testing/ModelTest.h"
#include "model/testing/SequentialGuidFactory.h"

namespace CityCore::test {

class CityWorkTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rewrites the project settings with extra "GameParameters" children and
    // makes a new city that reads them.
    void UseGameParameters(const std::string& parameters);
    void NewCity();

    static vux::RefCounterPtr<BuildingInfo> Info(const std::wstring& typeId);
    CityModel& Model() { return *m_city->GetCityModel(); }
    CityTime Now() const { return m_city->GetClock()->GetCityTime(); }
    // Sets the clock to the seconds into the current year.
    void SetSecondsIntoYear(float seconds);

    vux::RefCounterPtr<Building> Add(const std::wstring& typeId, IntPair position = {0, 0});
    // Built (and painted green when its type needs a colour) at the clock's time.
    vux::RefCounterPtr<Building> AddFinished(const std::wstring& typeId, IntPair position = {0, 0});
    void Finish(Building& building, int color = 3);

    SequentialGuidFactory m_ids;
    FakeTaskQueue m_queue;
    vux::RefCounterPtr<PlayCity> m_city;
};

} // namespace CityCore::test
