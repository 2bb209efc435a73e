// Tests of what the model offers the city view: work sites, paid services, fancy animations, popup focus
#include <gtest/gtest.h>

#include "model/base/EnumNames.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/testing/CityModelTest.h"
#include "model/testing/CityViewStandIns.h"

namespace CityCore::test {
namespace {

// Fixture with a city, fake drawers that stand in for the city view over the model and the ground
// grid, and a recorder that lists the model's events as text.
class CityViewServicesTest : public CityModelTest {
protected:
    void SetUp() override {
        CityModelTest::SetUp();
        city = MakeTestCity();
        // The drawers are made after the city, because they take its model and grid.
        drawers = std::make_unique<FakeBuildingDrawers>(Model(), city->GetGroundMap()->GetGrid());
        Model().AddEventSink(&recorder);
    }
    // Undoes SetUp in reverse order. The recorder is a member that outlives TearDown, so it is
    // unhooked while the model still exists.
    void TearDown() override {
        Model().RemoveEventSink(&recorder);
        drawers.reset();
        city = nullptr;
        CityModelTest::TearDown();
    }

    CityModel& Model() { return *city->GetCityModel(); }

    vux::RefCounterPtr<PlayCity> city;
    std::unique_ptr<FakeBuildingDrawers> drawers;
    CityModelEventRecorder recorder;
};

TEST_F(CityViewServicesTest, WorkSiteReportsThePointTheDrawerStored) {
    // The hut's corner is at (4, 6). The expected work site is the grid point of cell (5, 7), one
    // cell further on each axis.
    vux::RefCounterPtr<Building> hut = Model().AddBuilding(Info(L"hut"), {4, 6});
    const MapPoint expected = city->GetGroundMap()->GetGrid().CellToPoint(5.0, 7.0);
    EXPECT_EQ((FloatPair{expected.x, expected.y}), hut->GetWorkSite().GetMapPoint());
    EXPECT_EQ(hut->GetSitePosition(), hut->GetWorkSite().GetMapPoint());
    EXPECT_NE(hut->GetSitePosition(), hut->GetMarkerPosition());
}

TEST_F(CityViewServicesTest, ClickedServiceIsPaidOnceAndFancyAnimationsReachOnlyTheDrawer) {
    vux::RefCounterPtr<Building> hut = AddFinished(Model(), L"hut");
    hut->GetClickState().Request(ClickClean);
    const std::int64_t before = city->GetBankAccount()->GetBalance();
    // Clears the events from adding and finishing the hut, so the next Take holds only what the
    // clicks caused.
    recorder.Take();
    drawers->ClickAllPending();
    drawers->ClickAllPending(); // started: no longer pending, no second click
    // The clean costs 10 and is paid only once across the two ClickAllPending calls.
    EXPECT_EQ(before - 10, city->GetBankAccount()->GetBalance());
    // The running game answers the click before later listeners hear it.
    EXPECT_EQ((std::vector<std::string>{"Accepted hut", "ClickManage hut"}), recorder.Take());

    // The drawer records the 3.5 s of the fancy animation fired on the building.
    hut->Fire(&BuildingEventSink::FancyAnimationStarted, 3.5f);
    EXPECT_EQ((std::vector<float>{3.5f}), drawers->fancySeconds);
    EXPECT_TRUE(recorder.Take().empty()) << "the model does not relay fancy animations";
}

// While a FakeChangePopup is alive, its building has the focus. When the inner popup closes, the
// focus goes to nobody, not back to the hut. The recorder shows focus moving from none, then from
// hut.
TEST_F(CityViewServicesTest, PopupHoldsTheFocusWhileOpen) {
    vux::RefCounterPtr<Building> hut = Model().AddBuilding(Info(L"hut"), {0, 0});
    vux::RefCounterPtr<Building> cafe = Model().AddBuilding(Info(L"cafe"), {5, 0});
    {
        FakeChangePopup first(*hut);
        EXPECT_EQ(hut, Model().GetFocusedBuilding());
        {
            FakeChangePopup second(*cafe);
            EXPECT_EQ(cafe, Model().GetFocusedBuilding());
            EXPECT_FALSE(hut->IsFocused());
        }
        EXPECT_FALSE(Model().GetFocusedBuilding());
    }
    EXPECT_FALSE(Model().GetFocusedBuilding());
    EXPECT_EQ((std::vector<std::string>{"Added hut", "Added cafe", "FocusMoved from none", "FocusMoved from hut"}),
              recorder.Take());
}

} // namespace
} // namespace CityCore::test
