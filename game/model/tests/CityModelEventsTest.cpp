// Tests of the city model's building events: logging, relaying, focus, removal, upgrades, throwing sinks
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "model/base/EnumNames.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

using Events = std::vector<std::string>;

// Each test gets a new model with the recorder already attached. Take hands back the events heard
// since the previous Take, which lets a test drop the setup's events before it looks at later
// ones.
class CityModelEventsTest : public CityModelTest {
protected:
    void SetUp() override {
        CityModelTest::SetUp();
        model = NewModel();
        model->AddEventSink(&recorder);
    }

    vux::RefCounterPtr<CityModel> model;
    CityModelEventRecorder recorder;
};

// Follows one villa through building, painting and opening. Fancy animation is the one building
// event in this sequence that the model does not pass on.
TEST_F(CityModelEventsTest, EveryBuildingEventIsLoggedAndRelayed) {
    vux::test::LogRecorder log;
    vux::RefCounterPtr<Building> villa = model->AddBuilding(Info(L"villa"), {1, 1});
    // Adding places the building but leaves its construction at zero.
    EXPECT_EQ(0.0f, villa->GetBuildState().BuildProgress) << "added, not built";
    villa->GetBuildState().SetProgress(1.0f, CityTime(1920, 0.1f, 600.0f));
    villa->GetPaintState().ChooseColor(ColorGreen);
    villa->GetPaintState().SetProgress(1.0f, CityTime(1920, 0.2f, 600.0f));
    villa->Fire(&BuildingEventSink::FancyAnimationStarted, 2.5f);
    EXPECT_EQ((Events{"Added villa", "StartBuild villa", "BuiltUnpainted villa", "Painted villa", "Built villa",
                      "TotalsChanged", "Opened villa"}),
              recorder.Take())
        << "the totals follow the opening before it is relayed; the fancy animation is not relayed";

    // The hut is finished, and its events and log are discarded, so the checks below see only
    // aging, clicks and demolition.
    vux::RefCounterPtr<Building> hut = model->AddBuilding(Info(L"hut"), {5, 5});
    Finish(*hut);
    recorder.Take();
    log.Clear();
    hut->GetAgingState().Update(3);
    hut->GetClickState().Request(ClickClean);
    hut->Fire(&BuildingEventSink::ClickManage);
    hut->GetClickState().Accept();
    // Half a demolish step closes the hut. The totals are recomputed before Closed and
    // StartDemolishing are relayed.
    hut->GetDemolishState().Update(0.5f);
    EXPECT_EQ((Events{"AgingStarted hut", "AgingChanged hut", "ClickStateChanged:1 hut", "ClickManage hut",
                      "Accepted hut", "TotalsChanged", "Closed hut", "StartDemolishing hut"}),
              recorder.Take());
    const std::vector<std::string> expectedLog = {
        "(Info) Building aging state changed. Type: hut IsAgging: 1 Countdown: 2",
        "(Info) Building click state changed. Type: hut Management: clean OverdueProgress: 0",
        "(Info) Building click manage. Type: hut Management: clean OverdueProgress: 0",
        "(Info) Building click management accepted. Type: hut Management: clean OverdueProgress: 0",
        "(Info) Building closed. Type: hut",
    };
    std::vector<std::string> lines = log.Lines();
    // Each expected line is searched for rather than matched by position, so other log lines may
    // come between them.
    for (const std::string& expected : expectedLog)
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected)) << expected;
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "(Info) Building start demolishing. Type: hut"));

    log.Clear();
    Finish(*model->AddBuilding(Info(L"villa"), {9, 9}));
    lines = log.Lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "(Info) Add new building. Type: villa"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "(Info) Building painted. Color: green Type: villa"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "(Info) Building opened. Type: villa"));
}

// Accept succeeds only for the first of repeated clicks, so a second click leaves accepted at 1.
TEST_F(CityModelEventsTest, ClickAcceptedOnceForRepeatedClicks) {
    // The view fires ClickManage for every click; whoever answers accepts
    // the service through the click state, which refuses a second start.
    struct Answer : CityModelEventSink {
        int accepted = 0;
        void ClickManage(CityModel*, Building* b) override {
            if (b->GetClickState().Accept()) ++accepted;
        }
    } answer;
    model->AddEventSink(&answer);
    vux::RefCounterPtr<Building> hut = AddFinished(*model, L"hut");
    hut->GetClickState().Request(ClickRepair);
    recorder.Take();
    hut->Fire(&BuildingEventSink::ClickManage);
    hut->Fire(&BuildingEventSink::ClickManage);
    EXPECT_EQ(1, answer.accepted);
    // The second click is still relayed, but no second Accepted follows it.
    EXPECT_EQ((Events{"ClickManage hut", "Accepted hut", "ClickManage hut"}), recorder.Take());
}

TEST_F(CityModelEventsTest, FocusMovesBetweenBuildings) {
    vux::test::LogRecorder log;
    vux::RefCounterPtr<Building> a = model->AddBuilding(Info(L"hut"), {0, 0});
    vux::RefCounterPtr<Building> b = model->AddBuilding(Info(L"cafe"), {4, 0});
    BuildingEventRecorder aEvents;
    a->GetEvents().AddEventSink(&aEvents);
    recorder.Take();

    // FocusMoved names the building that held focus before, or none when nothing did.
    b->SetFocused(true);
    EXPECT_EQ((Events{"FocusMoved from none"}), recorder.Take());
    a->SetFocused(true);
    EXPECT_EQ((Events{"FocusMoved from cafe"}), recorder.Take());
    EXPECT_FALSE(b->IsFocused());
    EXPECT_EQ(a, model->GetFocusedBuilding());
    b->SetFocused(true);
    EXPECT_EQ((Events{"FocusMoved from hut"}), recorder.Take());
    EXPECT_FALSE(a->IsFocused());
    // The hut's own sink heard both its focus and the later loss of it.
    EXPECT_EQ((Events{"Focused", "Unfocused"}), aEvents.Take()) << "A lost its flag and fired";
    const std::vector<std::string> lines = log.Lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "(Info) Building focused. Type: cafe"));

    // Firing FocusChanged directly, with no change of flag, neither moves nor clears the model's
    // focus.
    b->Fire(&BuildingEventSink::FocusChanged); // still flagged: nothing
    a->Fire(&BuildingEventSink::FocusChanged); // not flagged, not focused: nothing
    EXPECT_EQ(b, model->GetFocusedBuilding());
    // Clearing the focused building's flag empties the model's focus without relaying FocusMoved.
    b->SetFocused(false);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_FALSE(model->GetFocusedBuilding());
}

// Removal recomputes the totals before announcing the building, empties both the building list and
// the lodging list, and stops relaying the building's later events.
TEST_F(CityModelEventsTest, RemoveRedistributesThenAnnounces) {
    vux::RefCounterPtr<Building> hut = AddFinished(*model, L"hut");
    recorder.Take();
    model->RemoveBuilding(hut.Get());
    EXPECT_EQ((Events{"TotalsChanged", "Removed hut"}), recorder.Take());
    EXPECT_EQ(0, model->GetBuildings()->GetCount());
    EXPECT_EQ(0, model->GetLodgings()->GetCount());
    EXPECT_EQ(0, model->GetCityInfo().Capacity);
    hut->GetAgingState().Update(3);
    EXPECT_TRUE(recorder.Take().empty()) << "a removed building is no longer heard";
}

// The sink removes the building from inside the demolish callback. The test expects the model to
// end up empty after that.
TEST_F(CityModelEventsTest, SinkMayRemoveTheBuildingThatStartsDemolishing) {
    struct Remover : CityModelEventSink {
        void StartDemolishing(CityModel* m, vux::RefCounterPtr<Building> b) override { m->RemoveBuilding(b.Get()); }
    } remover;
    model->AddEventSink(&remover);
    // Only a raw pointer is kept here. The returned counted pointer is a temporary released at the
    // end of this statement, so the model is left holding the only reference.
    Building* hut = AddFinished(*model, L"hut").Get(); // the model holds the only reference
    hut->GetDemolishState().Update(0.5f);
    EXPECT_EQ(0, model->GetBuildings()->GetCount());
}

// The lodge takes the hut's position and replaces it in both the building list and the lodging
// list. Its capacity counts only once it is built and painted. The 25 matches the lodge's beds: 45
// for hut and lodge together in the totals table, minus 20 for the hut.
TEST_F(CityModelEventsTest, UpgradeReplacesTheBuildingInPlace) {
    vux::RefCounterPtr<Building> hut = model->AddBuilding(Info(L"hut"), {6, 7});
    Finish(*hut);
    recorder.Take();
    vux::RefCounterPtr<Building> lodge = model->UpgradeBuilding(hut.Get(), Info(L"lodge"));
    EXPECT_EQ((Events{"TotalsChanged", "Upgraded hut>lodge"}), recorder.Take());
    EXPECT_TRUE(lodge->GetBuildState().IsUpgrade);
    EXPECT_EQ((IntPair{6, 7}), lodge->GetPosition());
    EXPECT_EQ(1, model->GetBuildings()->GetCount());
    EXPECT_TRUE(model->GetLodgings()->Contains(lodge.Get()));
    EXPECT_FALSE(model->GetBuildings()->Contains(hut.Get()));
    EXPECT_EQ(0, model->GetCityInfo().Capacity) << "the new building works once built";
    lodge->GetBuildState().SetProgress(1.0f, CityTime(1920, 0.5f, 600.0f));
    EXPECT_FALSE(lodge->GetPaintState().IsWaitingForColor()) << "an upgrade never asks for a colour";
    lodge->GetPaintState().PaintAtOnce(ColorRed, CityTime(1920, 0.5f, 600.0f));
    EXPECT_EQ(25, model->GetCityInfo().Capacity);
}

// A hut yields 2 guests, but the cafe needs 5, so the cafe is closed as soon as it opens.
// Afterwards the model is no longer busy, so no redistribution is left running.
TEST_F(CityModelEventsTest, EventsDuringARedistributionDoNotStartAnother) {
    AddFinished(*model, L"hut"); // 2 guests
    recorder.Take();
    AddFinished(*model, L"cafe"); // needs 5: closed again at once
    // The closing is relayed inside the redistribution that the opening
    // started; the opening itself is relayed after it, when the cafe is
    // already closed again.
    EXPECT_EQ(
        (Events{"Added cafe", "StartBuild cafe", "BuiltUnpainted cafe", "Built cafe", "Closed cafe", "Closed cafe"}),
        recorder.Take());
    EXPECT_TRUE(dynamic_cast<Leisure&>(*model->GetLeisures()->GetItems()[0]).IsRedundant());
    EXPECT_FALSE(model->IsBusy());
}

// The sink throws while the totals are relayed, yet the model must not stay busy. Later changes
// are still counted: the hut's 20 beds plus the inn's 10 make 30.
TEST_F(CityModelEventsTest, ThrowingSinkDoesNotFreezeTheGuests) {
    struct Thrower : CityModelEventSink {
        void TotalsChanged(CityModel*, const CityInfo&) override { throw std::runtime_error("sink failed"); }
    } thrower;
    model->AddEventSink(&thrower);
    vux::RefCounterPtr<Building> hut = model->AddBuilding(Info(L"hut"), {0, 0});
    EXPECT_THROW(Finish(*hut), std::runtime_error);
    EXPECT_FALSE(model->IsBusy());
    model->RemoveEventSink(&thrower);
    AddFinished(*model, L"inn");
    EXPECT_EQ(30, model->GetCityInfo().Capacity);
}

// One child clears the reference, and the NewBuilding child resolves to the hut. The Other child
// and an absent child both throw the same node error, which names the child.
TEST_F(CityModelEventsTest, BuildingReferences) {
    vux::RefCounterPtr<Building> hut = model->AddBuilding(Info(L"hut"), {0, 0});
    vux::RefCounterPtr<vux::XmlNode> task = ParseXml(
        "<Task><Building>00000000-0000-0000-0000-000000000000</Building>"
        "<NewBuilding>00000001-0000-0000-0000-000000000000</NewBuilding>"
        "<Other>00000009-0000-0000-0000-000000000000</Other></Task>");
    vux::RefCounterPtr<Building> out = hut;
    model->LoadBuildingReference(*task, L"Building", out);
    EXPECT_FALSE(out);
    model->LoadBuildingReference(*task, L"NewBuilding", out);
    EXPECT_EQ(hut, out);
    EXPECT_EQ(L"XML node error: Task. Missing or invalid child: Other",
              vux::test::ThrownMessage([&] { model->LoadBuildingReference(*task, L"Other", out); }));
    EXPECT_EQ(L"XML node error: Task. Missing or invalid child: Missing",
              vux::test::ThrownMessage([&] { model->LoadBuildingReference(*task, L"Missing", out); }));
}

} // namespace
} // namespace CityCore::test
