// The fixture of the character's work: work building types, a running game and a fake task queue
#include "model/testing/CityWorkTest.h"

#include "core/Random.h"
#include "model/buildings/BuildingIdSource.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/testing/BuildingCatalogue.h"

namespace CityCore::test {

// The city is created last, once the work catalogue, the id factory and the seed are in place.
void CityWorkTest::SetUp() {
    ModelTest::SetUp();
    WriteDataFile("xml/buildings_info.xml", WorkBuildingsXml());
    SetBuildingIdFactory(&m_ids);
    vux::SeedRand(1);
    NewCity();
}

void CityWorkTest::TearDown() {
    // The queue is detached before the city is released because m_queue is a fixture member; the
    // check covers a city that was never made.
    if (m_city) m_city->SetTaskQueue(nullptr);
    m_city = nullptr;
    SetBuildingIdFactory(nullptr);
    ModelTest::TearDown();
}

void CityWorkTest::UseGameParameters(const std::string& parameters) {
    // The written settings fix the ground map and the bank account, then append the caller's text
    // inside GameParameters unchanged, so that text must be well-formed XML children.
    WriteDataFile("xml/project.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?><project><GameParameters>"
                  "<Debug><StartConditions><GroundMap>Test</GroundMap>"
                  "<BankAccount>1500</BankAccount></StartConditions></Debug>" +
                      parameters + "</GameParameters></project>");
    // Buildings added before this call belong to the previous city, not to the one Model() returns
    // afterwards.
    NewCity();
}

void CityWorkTest::NewCity() {
    m_city = vux::RefCounterPtr<PlayCity>(new PlayCity(false));
    m_city->SetTaskQueue(&m_queue);
    // Most suites play after the tutorial.
    m_city->GetTutorMode()->SetLessonId(TutorMode::kTutorOverMarker);
}

vux::RefCounterPtr<BuildingInfo> CityWorkTest::Info(const std::wstring& typeId) {
    return BuildingInfoFactory::Instance().GetInfo(typeId);
}

void CityWorkTest::SetSecondsIntoYear(float seconds) { m_city->GetClock()->SetYearTime(seconds); }

vux::RefCounterPtr<Building> CityWorkTest::Add(const std::wstring& typeId, IntPair position) {
    return Model().AddBuilding(Info(typeId), position);
}

vux::RefCounterPtr<Building> CityWorkTest::AddFinished(const std::wstring& typeId, IntPair position) {
    vux::RefCounterPtr<Building> building = Add(typeId, position);
    Finish(*building);
    return building;
}

// The colour number is cast to BuildingColor, and both build and paint finish at the clock's
// current time.
void CityWorkTest::Finish(Building& building, int color) {
    building.GetBuildState().SetProgress(1.0f, Now());
    if (!building.IsPaintedEnough()) {
        building.GetPaintState().ChooseColor(static_cast<BuildingColor>(color));
        building.GetPaintState().SetProgress(1.0f, Now());
    }
}

} // namespace CityCore::test
