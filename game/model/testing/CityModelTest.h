#pragma once
// Fixture of the building and city suites: the model fixture with building
// types of every category, deterministic ids and a seeded generator.

#include <string>

#include "model/buildings/Building.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/testing/ModelTest.h"
#include "model/testing/SequentialGuidFactory.h"

namespace CityCore::test {

class CityModelTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static vux::RefCounterPtr<BuildingInfo> Info(const std::wstring& typeId);
    // A building of the type at the cell, not yet built.
    static vux::RefCounterPtr<Building> NewBuilding(const std::wstring& typeId, IntPair position = {0, 0},
                                                    bool isUpgrade = false);
    // Builds it to the end and paints it when its type needs a colour.
    static void Finish(Building& building, const CityTime& time = CityTime(1920, 0.5f, 600.0f));

    // A city model over a fresh clock.
    vux::RefCounterPtr<CityModel> NewModel();
    // Adds a building of the type and finishes it.
    vux::RefCounterPtr<Building> AddFinished(CityModel& model, const std::wstring& typeId, IntPair position = {0, 0});

    SequentialGuidFactory m_ids;
};

} // namespace CityCore::test
