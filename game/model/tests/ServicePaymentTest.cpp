// Tests of service payment: repeated clicks pay once, overdue prices, clicks without a request
#include <gtest/gtest.h>

#include "model/base/EnumNames.h"
#include "model/play/PlayCity.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

class ServicePaymentTest : public CityModelTest {
protected:
    // Counts the city's not-enough-money and buildings-changed events and records every balance
    // change; each test gets a fresh fixture, so counts start from zero.
    struct CityEvents : PlayCityEventSink, BankAccountEventSink {
        int notEnoughMoney = 0;
        int buildingsChanged = 0;
        std::vector<BalanceChange> changes;
        void NotEnoughMoney(PlayCity*) override { ++notEnoughMoney; }
        void BuildingsChanged(PlayCity*) override { ++buildingsChanged; }
        void BalanceChanged(BankAccount*, BalanceChange change) override { changes.push_back(change); }
    };

    // Sinks are attached before the hut is added, so its construction is heard too; the count is
    // then reset.
    void SetUp() override {
        CityModelTest::SetUp();
        city = MakeTestCity();
        city->AddEventSink(&events);
        city->GetBankAccount()->AddEventSink(&events);
        hut = AddFinished(*city->GetCityModel(), L"hut");
        hut->GetEvents().AddEventSink(&buildingEvents);
        // The running game also reports the building's construction.
        events.buildingsChanged = 0;
    }

    // Sends a click to the building's sinks, the way the screen would.
    void Click() { hut->Fire(&BuildingEventSink::ClickManage); }

    vux::RefCounterPtr<PlayCity> city;
    vux::RefCounterPtr<Building> hut;
    CityEvents events;
    BuildingEventRecorder buildingEvents;
};

TEST_F(ServicePaymentTest, RepeatedClicksPayAndStartOnce) {
    city->GetBankAccount()->SetBalance(1000, nullptr);
    events.changes.clear();
    hut->GetClickState().Request(ClickClean); // 10
    // Clears the request's own events, so only the clicks' events follow.
    buildingEvents.Take();
    events.buildingsChanged = 0;
    Click();
    Click();
    // The model hears the first click before this recorder does.
    EXPECT_EQ((std::vector<std::string>{"Accepted", "ClickManage", "ClickManage"}), buildingEvents.Take());
    // 1000 minus the price of 10, taken once: the second click neither pays nor starts again, and
    // only one balance change is reported.
    EXPECT_EQ(990, city->GetBankAccount()->GetBalance());
    ASSERT_EQ(1u, events.changes.size());
    EXPECT_EQ(-10, events.changes[0].amount);
    EXPECT_EQ(&hut->GetWorkSite(), events.changes[0].place) << "the money rises from the building";
    EXPECT_EQ(1, events.buildingsChanged);
}

TEST_F(ServicePaymentTest, OverduePriceMustBeCovered) {
    hut->GetClickState().Request(ClickRepair); // 40, overdue 90
    // Once overdue the repair costs 90, which a balance of 50 does not cover, so the click is
    // refused, reported once and nothing is paid.
    city->GetCityModel()->GetBuildings()->AdvanceOverdue(12.0f);
    city->GetBankAccount()->SetBalance(50, nullptr);
    Click();
    EXPECT_EQ(1, events.notEnoughMoney);
    EXPECT_FALSE(hut->GetClickState().ManagementStarted);
    EXPECT_EQ(50, city->GetBankAccount()->GetBalance());

    // With 100 the click starts the repair and leaves 100 - 90 = 10.
    city->GetBankAccount()->SetBalance(100, nullptr);
    Click();
    EXPECT_TRUE(hut->GetClickState().ManagementStarted);
    EXPECT_EQ(10, city->GetBankAccount()->GetBalance());
}

TEST_F(ServicePaymentTest, ClickWithoutARequestCostsNothing) {
    const std::int64_t before = city->GetBankAccount()->GetBalance();
    // With nothing requested, a click neither charges nor reports anything.
    Click();
    EXPECT_EQ(before, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(0, events.buildingsChanged);
    EXPECT_EQ(0, events.notEnoughMoney);
}

} // namespace
} // namespace CityCore::test
