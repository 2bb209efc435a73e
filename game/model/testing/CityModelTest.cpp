// The building and city fixture: building types of every category, fixed ids, a seeded generator
#include "model/testing/CityModelTest.h"

#include "core/Random.h"
#include "model/base/EnumNames.h"
#include "model/buildings/BuildingIdSource.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/testing/BuildingCatalogue.h"

namespace CityCore::test {

// The catalogue is written after the base setup and before any building exists; the id factory
// makes building ids sequential, and seed 1 makes the generator's draws repeat between runs.
void CityModelTest::SetUp() {
    ModelTest::SetUp();
    WriteDataFile("xml/buildings_info.xml", CityBuildingsXml());
    SetBuildingIdFactory(&m_ids);
    vux::SeedRand(1);
}

void CityModelTest::TearDown() {
    // The factory is unset before the base teardown, so SetBuildingIdFactory no longer points at
    // m_ids once the fixture is gone.
    SetBuildingIdFactory(nullptr);
    ModelTest::TearDown();
}

vux::RefCounterPtr<BuildingInfo> CityModelTest::Info(const std::wstring& typeId) {
    return BuildingInfoFactory::Instance().GetInfo(typeId);
}

vux::RefCounterPtr<Building> CityModelTest::NewBuilding(const std::wstring& typeId, IntPair position, bool isUpgrade) {
    // Every new building gets the same creation time in 1920, independent of any clock.
    return CreateBuilding(Info(typeId), isUpgrade, position, CityTime(1920, 0.25f, 600.0f));
}

void CityModelTest::Finish(Building& building, const CityTime& time) {
    building.GetBuildState().SetProgress(1.0f, time);
    // Painting runs only for types that are not already painted enough, always in green and at the
    // same time as the build.
    if (!building.IsPaintedEnough()) {
        building.GetPaintState().ChooseColor(ColorGreen);
        building.GetPaintState().SetProgress(1.0f, time);
    }
}

vux::RefCounterPtr<CityModel> CityModelTest::NewModel() {
    return vux::RefCounterPtr<CityModel>(new CityModel(vux::RefCounterPtr<CityClock>(new CityClock(1920))));
}

vux::RefCounterPtr<Building> CityModelTest::AddFinished(CityModel& model, const std::wstring& typeId,
                                                        IntPair position) {
    vux::RefCounterPtr<Building> building = model.AddBuilding(Info(typeId), position);
    Finish(*building);
    return building;
}

} // namespace CityCore::test
