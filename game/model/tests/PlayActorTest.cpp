// Tests of the player's task queue: capacity, cancelling, demolish orders, orders that outlive their building, overdue
// services, loading
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "model/base/EnumNames.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/testing/GameTest.h"
#include "model/work/BuildTask.h"
#include "model/work/ClickManagementTask.h"
#include "model/work/DemolishTask.h"

namespace CityCore {
namespace {

// Turns each actor event into a string so a test can compare the exact sequence. TaskAdded and
// TaskMoved append the queue index ("Added3", "Moved1"), and TaskRemoved appends the task's type
// name ("RemovedUpgrade"). Count matches whole strings only, so Count("Full") counts queue-full
// notices and nothing else.
struct ActorRecorder : PlayActorEventSink {
    void TasksReloaded(PlayActor*) override { events.push_back("Reloaded"); }
    void QueueFull(PlayActor*) override { events.push_back("Full"); }
    void TaskAdded(PlayActor*, int index) override { events.push_back("Added" + std::to_string(index)); }
    void TaskRemoved(PlayActor*, vux::RefCounterPtr<PlayTask> task) override {
        events.push_back("Removed" + vux::WideToUtf8(task->GetTypeName()));
    }
    void TaskMoved(PlayActor*, int index) override { events.push_back("Moved" + std::to_string(index)); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    std::vector<std::string> events;
};

// Each test gets a new city and its actor, with both recorders attached. TearDown detaches the
// recorders before it releases the actor and the city, so no event reaches a recorder after its
// test.
class PlayActorTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        city = NewCity();
        actor = city->GetActor();
        // A balance of a million means no order in these tests fails for lack of money, so every
        // balance change comes from a charge or a refund.
        city->GetBankAccount()->SetBalance(1000000, nullptr);
        actor->AddEventSink(&recorder);
        city->GetCityModel()->AddEventSink(&modelRecorder);
    }
    void TearDown() override {
        city->GetCityModel()->RemoveEventSink(&modelRecorder);
        actor->RemoveEventSink(&recorder);
        actor.Reset();
        city.Reset();
        GameTest::TearDown();
    }

    vux::RefCounterPtr<Building> Finished(const wchar_t* type, IntPair cell) {
        return AddFinished(*city->GetCityModel(), type, cell);
    }
    // Each call orders inns along row 20, two cells apart: three orders go to (20,20), (22,20) and
    // (24,20).
    void Build(int count) {
        for (int i = 0; i < count; ++i) actor->AddBuildTask(Info(L"inn"), IntPair{20 + 2 * i, 20});
    }
    std::int64_t Balance() const { return city->GetBankAccount()->GetBalance(); }
    int Permits() const { return city->GetBuildLicense()->GetAvailable(); }
    bool InCity(const vux::RefCounterPtr<Building>& building) const {
        return city->GetCityModel()->GetBuildings()->Contains(building.Get());
    }

    // Prices of their own for every order on a hut, so that each refund shows.
    static void PriceTheHut() {
        // The costs 40, 7 and 11, together with the clean cost of 10, are all different. A refund
        // total such as 11 + 10 = 21 therefore shows exactly which orders were paid back. These
        // values are written into the shared type info, so they hold for every hut in the test.
        const vux::RefCounterPtr<BuildingInfo> hut = Info(L"hut");
        hut->upgrade.UpgradeCost = 40;
        hut->demolish.DemolishCost = 7;
        hut->paint.PaintCost = 11;
        // An ASSERT inside a void helper only returns from the helper; the calling test goes on
        // running.
        ASSERT_EQ(10, hut->click.CleanCost);
    }
    // A cleaning of the building, ordered and paid for by the player.
    void OrderPaidCleaning(const vux::RefCounterPtr<Building>& building) {
        // The task only queues the request. Firing ClickManage stands in for the player paying,
        // and that payment is what sets ManagementStarted.
        actor->AddClickManagementTask(building, ClickClean);
        building->Fire(&BuildingEventSink::ClickManage);
        ASSERT_TRUE(building->GetClickState().ManagementStarted);
    }
    // Frames of the actor until the building has left the city; false when it never does.
    bool RunUntilGone(const vux::RefCounterPtr<Building>& building) {
        // The loop is capped at 20000 frames of 0.1 s, so a building that never leaves makes the
        // test fail instead of hang.
        for (int i = 0; i < 20000 && InCity(building); ++i) actor->Update(0.1f);
        return !InCity(building);
    }
    // Frames of the actor until every task has ended; false when one never does.
    bool RunQueueOut() {
        for (int i = 0; i < 20000 && actor->GetTaskCount() > 0; ++i) actor->Update(0.1f);
        return actor->GetTaskCount() == 0;
    }
    // What took buildings out of the city: removals and the upgrades that replaced them.
    std::vector<std::string> Departures() const {
        std::vector<std::string> departures;
        for (const std::string& event : modelRecorder.events)
            if (event.rfind("Removed", 0) == 0 || event.rfind("Upgraded", 0) == 0) departures.push_back(event);
        return departures;
    }

    vux::RefCounterPtr<PlayCity> city;
    vux::RefCounterPtr<PlayActor> actor;
    ActorRecorder recorder;
    test::CityModelEventRecorder modelRecorder;
};

TEST_F(PlayActorTest, TheRunningTaskCountsTowardTheCapacity) {
    // The limit of five counts the running task. One running build plus four planned builds fills
    // the queue.
    EXPECT_EQ(5, actor->GetMaxPlannedTasks());
    Build(1);
    actor->Update(0.01f);
    ASSERT_TRUE(actor->GetRunningTask());
    Build(4);
    EXPECT_EQ(5, actor->GetTaskCount());
    const std::int64_t before = Balance();
    const int buildings = city->GetCityModel()->GetBuildings()->GetCount();
    // The sixth order is refused: one Full event, no charge, and no new building site in the
    // model.
    Build(1);
    EXPECT_EQ(1, recorder.Count("Full"));
    EXPECT_EQ(5, actor->GetTaskCount());
    EXPECT_EQ(before, Balance());
    EXPECT_EQ(buildings, city->GetCityModel()->GetBuildings()->GetCount());
    // A decade-building order is refused in the same way, with false as the result.
    EXPECT_FALSE(actor->AddDecadeBuildingTask(city->GetBuildingOffice()->GetDecadeBuilding(1)));
}

TEST_F(PlayActorTest, ACancelledBuildReturnsOnlyAPermitItTook) {
    BuildLicense& permits = *city->GetBuildLicense();
    // Only four permits exist, so the fifth build is queued without taking one.
    ASSERT_EQ(4, permits.GetAvailable());
    Build(5);
    EXPECT_EQ(0, permits.GetAvailable());
    // The fifth order found no permit left.
    EXPECT_TRUE(actor->CancelTask(actor->GetQueue()[4]));
    EXPECT_EQ(0, permits.GetAvailable());
    EXPECT_TRUE(actor->CancelTask(actor->GetQueue()[3]));
    EXPECT_EQ(1, permits.GetAvailable());

    // Saves without the flag count the permit as taken.
    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("game");
    root->SaveChild(L"PlayActor", *actor);
    vux::RefCounterPtr<vux::XmlNode> task;
    ASSERT_TRUE(root->GetChild(L"PlayActor/Tasks/Task", task));
    // The saved task records PermitTaken as true, so a reload knows the permit was taken.
    EXPECT_EQ(L"true", task->GetChildText(L"PermitTaken", L""));
}

TEST_F(PlayActorTest, ADemolishOrderCancelsTheBuildingsPlannedTasksFirst) {
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    Build(3);
    actor->AddUpgradeTask(hut);
    actor->AddPaintTask(hut, ColorRed);
    ASSERT_EQ(5, actor->GetTaskCount());
    EXPECT_TRUE(actor->HasUpgradeTaskFor(*hut));
    const std::int64_t before = Balance();
    recorder.events.clear();
    // The upgrade and the paint order for the hut are removed before the demolition is queued.
    // Because of that, a full queue of five drops to three builds, and the demolition takes index
    // 3, leaving four tasks.
    actor->AddDemolishTask(hut);
    EXPECT_EQ((std::vector<std::string>{"RemovedUpgrade", "RemovedPaint", "Added3"}), recorder.events);
    EXPECT_EQ(4, actor->GetTaskCount());
    EXPECT_TRUE(actor->HasDemolishTaskFor(*hut));
    EXPECT_FALSE(actor->HasUpgradeTaskFor(*hut));
    EXPECT_FALSE(actor->HasPaintTaskFor(*hut));
    // The upgrade's price came back; the demolition's was taken.
    EXPECT_EQ(before + Info(L"hut")->upgrade.UpgradeCost - Info(L"hut")->demolish.DemolishCost, Balance());
}

TEST_F(PlayActorTest, CancellingAPlannedDemolishGivesTheServiceRequestBack) {
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    Build(1);
    actor->Update(0.01f);
    ASSERT_TRUE(actor->GetRunningTask());
    // The running task cannot be cancelled.
    EXPECT_FALSE(actor->CancelTask(actor->GetRunningTask()));

    hut->GetClickState().Request(ClickRepair);
    // The pending repair request and its overdue progress of 0.4 are handed to the demolition
    // order that replaces them.
    hut->GetClickState().OverdueProgress = 0.4f;
    actor->AddDemolishTask(hut);
    Build(3);
    ASSERT_EQ(5, actor->GetTaskCount());
    // Queue positions: 0 is the running build, 1 is the demolition, and 2 to 4 are the later
    // builds.
    vux::RefCounterPtr<PlayTask> demolish = actor->GetQueue()[1];
    recorder.events.clear();
    EXPECT_TRUE(actor->CancelTask(demolish));
    // Cancelling the demolition queues a new ClickManagement task at the end (index 4). It carries
    // the same repair kind and the same overdue progress of 0.4.
    EXPECT_EQ((std::vector<std::string>{"RemovedDemolish", "Added4"}), recorder.events);
    auto* service = dynamic_cast<ClickManagementTask*>(actor->GetQueue().back().Get());
    ASSERT_NE(nullptr, service);
    EXPECT_EQ(ClickRepair, service->GetKind());
    EXPECT_EQ(ClickRepair, hut->GetClickState().Management);
    EXPECT_FLOAT_EQ(0.4f, hut->GetClickState().OverdueProgress);
    EXPECT_EQ(1, actor->CountClickManagementTasks());
}

TEST_F(PlayActorTest, AnOverdueServiceMovesForwardButNotPastTheRunningTask) {
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    vux::RefCounterPtr<Building> other = Finished(L"hut", {6, 2});
    vux::RefCounterPtr<Building> third = Finished(L"hut", {10, 2});
    Build(1);
    actor->Update(0.01f);
    ASSERT_TRUE(actor->GetRunningTask());
    actor->AddPaintTask(hut, ColorRed);
    actor->AddClickManagementTask(other, ClickClean);
    other->GetClickState().OverdueProgress = 1.0f;
    recorder.events.clear();
    actor->Update(0.0f);
    // The queue was [running build, paint, clean]. With overdue progress at 1.0, the clean moves
    // to index 1 and no further, because index 0 belongs to the running task.
    EXPECT_EQ((std::vector<std::string>{"Moved1"}), recorder.events);
    EXPECT_EQ(L"ClickManagement", actor->GetQueue()[1]->GetTypeName());

    // A second overdue service stops behind the first.
    actor->AddClickManagementTask(third, ClickClean);
    third->GetClickState().OverdueProgress = 1.5f;
    recorder.events.clear();
    actor->Update(0.0f);
    // The second overdue clean stops at index 2, behind the first one. That pushes the paint order
    // to index 3.
    EXPECT_EQ((std::vector<std::string>{"Moved2"}), recorder.events);
    EXPECT_EQ(L"Paint", actor->GetQueue()[3]->GetTypeName());
}

// A task that takes its building out of the city, ordered before the building's paint and paid cleaning (which it no
// longer cancels), beside a neighbour with a paint order of its own.
struct Departure {
    const char* name;
    // True for an upgrade order, false for a demolition order.
    bool upgrade; // else a demolition
    // The actor's events in the frame the hut left the city: its later orders went, each with its price.
    std::vector<std::string> dropped;
    // The tasks left then: the upgrade goes on with the new building, the demolition ends with the orders.
    int tasksLeft;
    // The permits the queue took in all: the demolition's own, and no other.
    int permitsTaken;
    // Model events that took buildings out of the city, over the whole run until the queue is
    // empty.
    std::vector<std::string> departures;
};

// After an upgrade, two tasks remain: the running upgrade and the neighbour's paint. A demolition
// also removes its own task, which leaves only the neighbour's paint, and it returns one permit.
const Departure kDepartures[] = {
    {"AnUpgrade", true, {"RemovedPaint", "RemovedClickManagement"}, 2, 0, {"Upgraded hut>lodge"}},
    {"ADemolition", false, {"RemovedPaint", "RemovedClickManagement", "RemovedDemolish"}, 1, 1, {"Removed hut"}},
};

class PlayActorDepartureTest : public PlayActorTest, public ::testing::WithParamInterface<Departure> {};

TEST_P(PlayActorDepartureTest, DropsTheBuildingsLaterOrdersWithTheirPrice) {
    const Departure& c = GetParam();
    PriceTheHut();
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    vux::RefCounterPtr<Building> neighbour = Finished(L"hut", {8, 2});
    if (c.upgrade)
        actor->AddUpgradeTask(hut);
    else
        actor->AddDemolishTask(hut);
    // The hut's paint order and paid cleaning are queued behind the order that will remove the
    // hut. The neighbour's paint is queued last, so four tasks in all.
    actor->AddPaintTask(hut, ColorRed);
    OrderPaidCleaning(hut);
    actor->AddPaintTask(neighbour, ColorBlue);
    ASSERT_EQ(4, actor->GetTaskCount());
    const std::int64_t ordered = Balance();
    const int permits = Permits();

    recorder.events.clear();
    ASSERT_TRUE(RunUntilGone(hut));
    EXPECT_EQ(c.dropped, recorder.events);
    // When the hut leaves, its paint order (11) and its paid cleaning (10) are refunded. The
    // removing order's own price is kept.
    EXPECT_EQ(ordered + 11 + 10, Balance());
    ASSERT_EQ(c.tasksLeft, actor->GetTaskCount());
    EXPECT_TRUE(actor->HasPaintTaskFor(*neighbour));
    if (c.upgrade) {
        EXPECT_EQ(L"Upgrade", actor->GetRunningTask()->GetTypeName());
        // After the swap, the cleaning that was paid for the old hut no longer counts as started.
        EXPECT_FALSE(hut->GetClickState().ManagementStarted);
    }

    ASSERT_TRUE(RunQueueOut());
    // The balance does not change again while the queue runs out, because every remaining order
    // was charged when it was placed, before `ordered` was read.
    EXPECT_EQ(ordered + 11 + 10, Balance());
    EXPECT_EQ(permits + c.permitsTaken, Permits());
    EXPECT_EQ(c.departures, Departures());
    EXPECT_EQ(ColorBlue, neighbour->GetPaintState().Color);
    if (c.upgrade) {
        // Two buildings remain: the lodge that replaced the hut, and the neighbour.
        EXPECT_EQ(2, city->GetCityModel()->GetBuildings()->GetCount());
    }
}

// Each instance is named after its case, for example
// Orders/PlayActorDepartureTest.DropsTheBuildingsLaterOrdersWithTheirPrice/AnUpgrade.
INSTANTIATE_TEST_SUITE_P(Orders, PlayActorDepartureTest, ::testing::ValuesIn(kDepartures),
                         [](const ::testing::TestParamInfo<Departure>& param) { return param.param.name; });

TEST_F(PlayActorTest, ADemolitionOrderedWhileItsBuildingsUpgradeRunsGivesItsPriceBackAndNoPermit) {
    PriceTheHut();
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    actor->AddUpgradeTask(hut);
    actor->Update(0.01f);
    ASSERT_EQ(L"Upgrade", actor->GetRunningTask()->GetTypeName());
    // The girl is still on her way, so the change panel offers the demolition.
    ASSERT_TRUE(CanDemolishBuilding(*hut));
    const std::int64_t balance = Balance();
    const int permits = Permits();
    actor->AddDemolishTask(hut);
    // The demolition is charged its price of 7 when it is ordered, while the upgrade is already
    // running.
    ASSERT_EQ(balance - 7, Balance());
    ASSERT_EQ(2, actor->GetTaskCount());

    // Saved once the hut is replaced, the queue names no building the city lacks, so the game loads again.
    ASSERT_TRUE(RunUntilGone(hut));
    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("game");
    root->SaveChild(L"PlayActor", *actor);
    // Loading must succeed even though the queued demolition names the hut, which the upgrade has
    // already replaced.
    EXPECT_NO_THROW(root->LoadChild(L"PlayActor", *actor));

    ASSERT_TRUE(RunQueueOut());
    // By the end, the 7 has come back and no permit was gained, because the demolition never ran
    // on the lodge.
    EXPECT_EQ(permits, Permits()) << "permits " << permits << " -> " << Permits();
    EXPECT_EQ(balance, Balance()) << "bank " << balance << " -> " << Balance();
    EXPECT_EQ((std::vector<std::string>{"Upgraded hut>lodge"}), Departures());
    ASSERT_EQ(1, city->GetCityModel()->GetBuildings()->GetCount());
    EXPECT_EQ(L"lodge", city->GetCityModel()->GetBuildings()->GetItems().front()->GetTypeId());
}

TEST_F(PlayActorTest, APlannedTaskShowingTheProgressOfTheTaskAheadCanStillBeCancelled) {
    PriceTheHut();
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    actor->AddUpgradeTask(hut);
    actor->Update(0.01f);
    actor->AddDemolishTask(hut);
    const std::int64_t balance = Balance();
    // This waits until the running upgrade starts pulling the hut down, which shows up as the
    // hut's DemolishProgress.
    for (int i = 0; i < 20000 && !(hut->GetDemolishState().DemolishProgress > 0.0f); ++i) actor->Update(0.1f);
    // The upgrade is pulling the hut down; the demolition behind it shows that, but has done nothing.
    const vux::RefCounterPtr<PlayTask> demolish = actor->GetQueue().back();
    // The demolition queued behind shows progress above zero even though it has not run. Its
    // cancellation must still refund the full 7.
    ASSERT_GT(demolish->GetProgress(), 0.0f);
    EXPECT_TRUE(actor->CancelTask(demolish));
    EXPECT_EQ(balance + 7, Balance());
    EXPECT_FALSE(actor->HasDemolishTaskFor(*hut));
    EXPECT_FALSE(actor->CancelTask(actor->GetRunningTask()));
}

TEST_F(PlayActorTest, QueueNumbersAreHandedOutBeforeTheTaskRuns) {
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    actor->AddPaintTask(hut, ColorRed);
    actor->AddBuildTask(Info(L"inn"), IntPair{8, 8});
    actor->AddUpgradeTask(hut);
    const vux::RefCounterPtr<Building> site = dynamic_cast<BuildTask&>(*actor->GetQueue()[1]).GetBuilding();
    actor->Update(0.0f);
    // Queue numbers count from 1: the build site, second in the queue, gets 2. The hut carries
    // orders at positions 1 and 3 and shows 3.
    EXPECT_EQ(3, hut->GetQueueNumber());
    EXPECT_EQ(2, site->GetQueueNumber());
}

TEST_F(PlayActorTest, AHurricaneDropsTheRunningTaskWithoutRefund) {
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    actor->AddUpgradeTask(hut);
    Build(1);
    actor->Update(0.01f);
    ASSERT_EQ(L"Upgrade", actor->GetRunningTask()->GetTypeName());
    const std::int64_t before = Balance();
    recorder.events.clear();
    // Removing every task of the hut drops even the running upgrade. No refund is given, and the
    // actor counts as having finished its task.
    city->RemoveTasksOfBuilding(hut.Get());
    EXPECT_EQ((std::vector<std::string>{"RemovedUpgrade"}), recorder.events);
    EXPECT_EQ(before, Balance());
    EXPECT_FALSE(actor->GetRunningTask());
    EXPECT_TRUE(actor->IsTaskFinished());
    // The next Update starts the build that was waiting behind the upgrade.
    actor->Update(0.01f);
    ASSERT_TRUE(actor->GetRunningTask());
    EXPECT_EQ(L"Build", actor->GetRunningTask()->GetTypeName());
}

TEST_F(PlayActorTest, ALoadedQueueIsAnnouncedOnceAndStartsAtTheNextUpdate) {
    Build(3);
    // She walks to the site first, then builds.
    for (int i = 0; i < 5000 && !(actor->GetQueue().front()->GetProgress() > 0.0f); ++i) actor->Update(0.1f);
    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("game");
    root->SaveChild(L"PlayActor", *actor);
    const float progress = actor->GetQueue().front()->GetProgress();
    ASSERT_GT(progress, 0.0f);

    recorder.events.clear();
    root->LoadChild(L"PlayActor", *actor);
    // Loading replaces the queue and sends a single Reloaded event, not one event per task.
    EXPECT_EQ((std::vector<std::string>{"Reloaded"}), recorder.events);
    EXPECT_EQ(3, actor->GetTaskCount());
    EXPECT_FALSE(actor->GetRunningTask());
    // The half-done front task cannot be cancelled before it runs again.
    EXPECT_FALSE(actor->CancelTask(actor->GetQueue().front()));
    EXPECT_TRUE(actor->CancelTask(actor->GetQueue().back()));
    actor->Update(0.0f);
    EXPECT_TRUE(actor->GetRunningTask());
    // The next Update restarts the front task with the progress that was saved.
    EXPECT_FLOAT_EQ(progress, actor->GetRunningTask()->GetProgress());

    // A saved actor with an empty Tasks node is rejected with a vux::Exception.
    EXPECT_THROW(actor->Load(*ParseXml("<PlayActor><Tasks/></PlayActor>")), vux::Exception);
}

TEST_F(PlayActorTest, AServiceTaskWaitsForThePlayersPayment) {
    vux::RefCounterPtr<Building> hut = Finished(L"hut", {2, 2});
    actor->AddClickManagementTask(hut, ClickClean);
    Build(1);
    actor->Update(0.1f);
    // The unpaid service at the front holds the queue: Update does not skip ahead to the build
    // behind it.
    EXPECT_FALSE(actor->GetRunningTask());
    EXPECT_FALSE(actor->CancelTask(actor->GetQueue().front()));
    // Firing ClickManage marks the cleaning as paid, and the next Update starts it.
    hut->Fire(&BuildingEventSink::ClickManage);
    EXPECT_TRUE(hut->GetClickState().ManagementStarted);
    actor->Update(0.1f);
    ASSERT_TRUE(actor->GetRunningTask());
    EXPECT_EQ(L"ClickManagement", actor->GetRunningTask()->GetTypeName());
}

TEST_F(PlayActorTest, ReturningToAWholeCell) {
    ActorGirl& girl = *actor->GetGirl();
    girl.Position = FloatPair{3.0f, 4.0f};
    actor->SetReturnToCell(true);
    // At a whole cell such as (3, 4), the walk back ends in the same update and the girl goes
    // idle.
    actor->Update(0.1f);
    EXPECT_FALSE(actor->IsReturningToCell());
    EXPECT_EQ(StateIdle, girl.State);

    // A task that starts ends the walk back.
    actor->SetReturnToCell(true);
    Build(1);
    // From (3.5, 4.25), a build starting in that update ends the walk back before she reaches a
    // whole cell.
    girl.Position = FloatPair{3.5f, 4.25f};
    actor->Update(0.01f);
    EXPECT_FALSE(actor->IsReturningToCell());
}

} // namespace
} // namespace CityCore
