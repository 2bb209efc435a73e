// Tests of the running game's start conditions, a missing map, and its relayed events
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "model/play/PlayCity.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// Counts relayed events, so a test can check that each change fires exactly once.
struct CityRecorder : PlayCityEventSink {
    void ValuesChanged(PlayCity*) override { ++values; }
    void MenuRequested(PlayCity*) override { ++menus; }
    int values = 0;
    int menus = 0;
};

class PlayCityTest : public test::ModelTest {};

// With no project settings, the city starts at level 1 with an empty level list, 1500 money, the
// year 1920, 3 permits and TestMap. A view center of (-1, -1) is the default when no start
// position is set.
TEST_F(PlayCityTest, DefaultStartConditions) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    EXPECT_FALSE(city->IsDemolishMode());
    EXPECT_EQ(1, city->GetLevelIndex());
    EXPECT_TRUE(city->GetLevelSequence().empty());
    EXPECT_EQ(1500, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(1920, city->GetClock()->GetYear());
    EXPECT_EQ(3, city->GetBuildLicense()->GetTotal());
    EXPECT_EQ(L"TestMap", city->GetGroundMap()->GetName());
    EXPECT_EQ((FloatPair{-1.0f, -1.0f}), city->GetViewCenterCell());
}

TEST_F(PlayCityTest, StartConditionsFromTheSettings) {
    // The level list "2, 3" makes 2 the starting level index and is kept as the sequence. The map
    // view start position "4.5, 6" becomes the view center (4.5, 6.0).
    WriteDataFile("xml/project.xml",
                  "<project><GameParameters><Gameplay><MapViewStartPosition>4.5, 6</MapViewStartPosition></Gameplay>"
                  "<Debug><StartConditions><Level>2, 3</Level><GroundMap>Test</GroundMap></StartConditions></Debug>"
                  "</GameParameters></project>");
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    EXPECT_EQ(2, city->GetLevelIndex());
    EXPECT_EQ((std::vector<int>{2, 3}), city->GetLevelSequence());
    EXPECT_EQ(1, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(1921, city->GetClock()->GetYear());
    EXPECT_FLOAT_EQ(360.0f, city->GetClock()->GetYearLength());
    EXPECT_EQ(2, city->GetBuildLicense()->GetTotal());
    EXPECT_EQ((FloatPair{4.5f, 6.0f}), city->GetViewCenterCell());
}

// A project that names no ground map makes the start fail with an error about xml/maps/Varno.xml.
// ADD_FAILURE catches the case where construction does not throw.
TEST_F(PlayCityTest, MissingMapFailsTheStart) {
    WriteDataFile("xml/project.xml", "<project/>");
    try {
        MakeTestCity();
        ADD_FAILURE();
    } catch (const vux::Exception& error) {
        EXPECT_EQ(L"Resource is not found or invalid \"xml/maps/Varno.xml\".", error.GetMessage());
    }
}

TEST_F(PlayCityTest, RelaysMoneyAndLetsThePresentationAskForTheMenu) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    CityRecorder recorder;
    city->AddEventSink(&recorder);
    // Spending 0 fires no ValuesChanged, so two Spend calls give one event.
    city->GetBankAccount()->Spend(100, nullptr);
    city->GetBankAccount()->Spend(0, nullptr);
    EXPECT_EQ(1, recorder.values);
    // The menu request is fired through the city itself, and every attached sink receives it.
    city->FireEvent(&PlayCityEventSink::MenuRequested, city.Get());
    EXPECT_EQ(1, recorder.menus);
    city->RemoveEventSink(&recorder);
}

} // namespace
} // namespace CityCore
