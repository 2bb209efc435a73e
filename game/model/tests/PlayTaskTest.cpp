// Tests of play tasks: order-then-cancel, building, painting, upgrading, demolishing, services, loading
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/base/GlobalBalanceTracker.h"
#include "model/city/BuildingOffice.h"
#include "model/testing/CityWorkTest.h"
#include "model/work/ActorGirl.h"
#include "model/work/BuildTask.h"
#include "model/work/ClickManagementTask.h"
#include "model/work/DecadeBuildingTask.h"
#include "model/work/DemolishTask.h"
#include "model/work/PaintTask.h"
#include "model/work/PlayTaskFactory.h"
#include "model/work/UpgradeTask.h"

namespace CityCore {
namespace {

// Every test starts with a permit count reset for the level and a new girl, so state left by one
// task's walk does not carry over.
class PlayTaskTest : public test::CityWorkTest {
protected:
    void SetUp() override {
        CityWorkTest::SetUp();
        m_city->GetBuildLicense()->ResetForLevel();
        m_girl = vux::RefCounterPtr<ActorGirl>(new ActorGirl());
    }

    std::int64_t Balance() const { return m_city->GetBankAccount()->GetBalance(); }
    int Permits() const { return m_city->GetBuildLicense()->GetAvailable(); }
    int BuildingCount() { return Model().GetBuildings()->GetCount(); }

    // Frames of dt until the task reports done; -1 when it never does.
    int Run(PlayTask& task, float dt = 0.5f, int maxFrames = 400) {
        for (int frame = 1; frame <= maxFrames; ++frame)
            if (task.Update(*m_girl, dt)) return frame;
        return -1;
    }

    // Returns what() of a vux::Exception and an empty string when nothing is thrown; any other
    // exception type propagates out of the test.
    static std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const vux::Exception& error) {
            return error.what();
        }
        return std::string();
    }

    vux::RefCounterPtr<ActorGirl> m_girl;
};

TEST_F(PlayTaskTest, OrderThenCancelRestoresEverything) {
    struct Case {
        const char* name;
        std::function<vux::RefCounterPtr<PlayTask>()> order;
        std::int64_t cost;
        int permitsTaken;
        int buildingsAdded;
    };
    // cost is the price charged when ordering, permitsTaken the permits the order consumed,
    // buildingsAdded the buildings present afterwards, including one added by AddFinished for
    // orders on an existing building.
    const Case cases[] = {
        {"build",
         [this]() -> vux::RefCounterPtr<PlayTask> {
             return vux::MakeRef<BuildTask>(m_city.Get(), Info(L"cottage"), IntPair{4, 4});
         },
         100, 1, 1},
        {"repaint",
         [this]() -> vux::RefCounterPtr<PlayTask> {
             return vux::MakeRef<PaintTask>(m_city.Get(), AddFinished(L"cottage"), ColorBlue);
         },
         20, 0, 1},
        {"paint a type without colours",
         [this]() -> vux::RefCounterPtr<PlayTask> {
             return vux::MakeRef<PaintTask>(m_city.Get(), AddFinished(L"villa"), ColorBlue);
         },
         30, 0, 1},
        {"upgrade",
         [this]() -> vux::RefCounterPtr<PlayTask> {
             return vux::MakeRef<UpgradeTask>(m_city.Get(), AddFinished(L"cottage"));
         },
         50, 0, 1},
        {"demolish",
         [this]() -> vux::RefCounterPtr<PlayTask> {
             return vux::MakeRef<DemolishTask>(m_city.Get(), AddFinished(L"cottage"), ClickNone, 0.0f);
         },
         10, 0, 1},
        {"service",
         [this]() -> vux::RefCounterPtr<PlayTask> {
             return vux::MakeRef<ClickManagementTask>(m_city.Get(), AddFinished(L"cottage"), ClickClean);
         },
         0, 0, 1},
        {"decade building",
         [this]() -> vux::RefCounterPtr<PlayTask> {
             return vux::MakeRef<DecadeBuildingTask>(m_city.Get(), m_city->GetBuildingOffice()->GetDecadeBuilding(2));
         },
         250, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new city per case; the licence is reset again because it belongs to the new city.
        NewCity();
        m_city->GetBuildLicense()->ResetForLevel();
        const std::int64_t balance = Balance();
        const int permits = Permits();
        // AddFinished runs inside order, after the balance was read, so the expected charge also
        // shows that adding a finished building costs nothing.
        vux::RefCounterPtr<PlayTask> task = c.order();
        EXPECT_EQ(Balance(), balance - c.cost);
        EXPECT_EQ(Permits(), permits - c.permitsTaken);
        EXPECT_EQ(BuildingCount(), c.buildingsAdded);
        EXPECT_EQ(task->GetProgress(), 0.0f);
        ASSERT_NE(task->GetWorkSite(), nullptr);
        EXPECT_TRUE(task->Cancel(true));
        EXPECT_EQ(Balance(), balance);
        EXPECT_EQ(Permits(), permits);
        // Only the build order's own site goes away on cancel: 1 - 1 = 0 buildings; orders on an
        // existing building leave it there (1 - 0 = 1), and the decade order adds none.
        EXPECT_EQ(BuildingCount(), c.buildingsAdded - c.permitsTaken);
    }
}

TEST_F(PlayTaskTest, TypeAndKindNames) {
    vux::RefCounterPtr<Building> cottage = AddFinished(L"cottage");
    struct Case {
        vux::RefCounterPtr<PlayTask> task;
        const wchar_t* type;
        const wchar_t* kind;
        bool cancellable;
    };
    const Case cases[] = {
        {vux::MakeRef<BuildTask>(m_city.Get(), Info(L"park"), IntPair{5, 5}), L"Build", L"Recreation", true},
        {vux::MakeRef<BuildTask>(m_city.Get(), Info(L"kiosk"), IntPair{7, 5}), L"Build", L"Leisure", true},
        {vux::MakeRef<BuildTask>(m_city.Get(), Info(L"hut"), IntPair{9, 5}), L"Build", L"Lodging", true},
        {vux::MakeRef<PaintTask>(m_city.Get(), cottage, ColorRed), L"Paint", L"Paint", true},
        {vux::MakeRef<UpgradeTask>(m_city.Get(), cottage), L"Upgrade", L"Upgrade", true},
        {vux::MakeRef<DemolishTask>(m_city.Get(), cottage, ClickNone, 0.0f), L"Demolish", L"Demolish", true},
        {vux::MakeRef<ClickManagementTask>(m_city.Get(), AddFinished(L"kiosk", {20, 0}), ClickRepair),
         L"ClickManagement", L"Repair", false},
        {vux::MakeRef<ClickManagementTask>(m_city.Get(), AddFinished(L"fountain", {22, 0}), ClickDeliver),
         L"ClickManagement", L"Deliver", false},
        {vux::MakeRef<DecadeBuildingTask>(m_city.Get(), m_city->GetBuildingOffice()->GetDecadeBuilding(2)),
         L"DecadeBuilding", L"DecadeBuilding", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.task->GetTypeName(), c.type);
        EXPECT_EQ(c.task->GetKindName(), c.kind);
        EXPECT_EQ(c.task->IsCancellable(), c.cancellable);
        // Only ClickManagement tasks expose a click request, and they are the only kind here that
        // cannot be cancelled.
        EXPECT_EQ(c.task->GetClickRequest() != nullptr, std::wstring(c.type) == L"ClickManagement");
    }
}

TEST_F(PlayTaskTest, BuildWithoutPermitsGivesNoneBack) {
    BuildLicense& license = *m_city->GetBuildLicense();
    while (license.GetAvailable() > 0) license.Spend();
    vux::RefCounterPtr<BuildTask> task = vux::MakeRef<BuildTask>(m_city.Get(), Info(L"hut"), IntPair{0, 0});
    EXPECT_EQ(license.GetAvailable(), 0);
    // A build is still placed without a permit: its site is added.
    EXPECT_EQ(BuildingCount(), 1);
    // Only a permit the order took goes back.
    task->Cancel(false);
    EXPECT_EQ(license.GetAvailable(), 0);
}

TEST_F(PlayTaskTest, BuildConstructsWaitsForTheColourAndPaints) {
    vux::RefCounterPtr<BuildTask> task = vux::MakeRef<BuildTask>(m_city.Get(), Info(L"cottage"), IntPair{0, 3});
    Building& building = *task->GetBuilding();
    // Ordered at cell (0, 3), the girl's build position is (0, 2), one cell lower in the second
    // coordinate.
    EXPECT_EQ(building.GetBuildPosition(), (FloatPair{0.0f, 2.0f}));
    // Build 10 s + paint 5 s: 7.5 s of work is half of it.
    for (int frame = 0; frame < 15; ++frame) ASSERT_FALSE(task->Update(*m_girl, 0.5f));
    EXPECT_FLOAT_EQ(task->GetProgress(), 0.5f);
    EXPECT_EQ(m_girl->State, StateBuild);
    EXPECT_EQ(m_girl->GetBuilding().Get(), &building);

    // The clock stopped by a lesson: she stands idle, nothing advances.
    m_city->GetClock()->SetStopped(true);
    // While the clock is stopped the task cannot start, the girl is set idle and progress stays at
    // 0.5.
    EXPECT_FALSE(task->CanStart());
    EXPECT_FALSE(task->Update(*m_girl, 0.5f));
    EXPECT_EQ(m_girl->State, StateIdle);
    EXPECT_FLOAT_EQ(task->GetProgress(), 0.5f);
    m_city->GetClock()->SetStopped(false);
    EXPECT_TRUE(task->CanStart());

    // Construction ends; then the task waits for the player's colour and
    // reminds once per interval at most.
    for (int frame = 0; frame < 6; ++frame) task->Update(*m_girl, 0.5f);
    EXPECT_TRUE(building.IsFullyBuilt());
    m_queue.reminderInterval = 2.0f;
    const float progress = task->GetProgress();
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_FALSE(task->Update(*m_girl, 0.25f));
        // The test ticks the reminder timer itself by each frame's dt; the task only checks it.
        m_queue.reminderTimer -= 0.25f;
    }
    EXPECT_EQ(m_girl->State, StateIdle);
    EXPECT_FLOAT_EQ(task->GetProgress(), progress);
    // 10.5 s of waiting: the first reminder after 2 s, then one every 2 s.
    EXPECT_EQ(m_queue.overdue.size(), 5u);
    for (PlayTask* reminded : m_queue.overdue) EXPECT_EQ(reminded, task.Get());

    // The colour is chosen: she paints, the colour counter grows.
    const int reds = GlobalBalanceTracker::Get().colors[ColorRed]->Value;
    building.GetPaintState().ChooseColor(ColorRed);
    EXPECT_GT(Run(*task), 0);
    EXPECT_EQ(m_girl->State, StatePaint);
    EXPECT_EQ(building.GetPaintState().Color, ColorRed);
    EXPECT_TRUE(building.IsWorking());
    EXPECT_EQ(GlobalBalanceTracker::Get().colors[ColorRed]->Value, reds + 1);
    EXPECT_FLOAT_EQ(task->GetProgress(), 1.0f);
}

TEST_F(PlayTaskTest, BuildOfATypeWithoutColoursEndsWithConstruction) {
    vux::RefCounterPtr<BuildTask> task = vux::MakeRef<BuildTask>(m_city.Get(), Info(L"hut"), IntPair{0, 3});
    // With no colours the task ends when construction ends: 20 frames of 0.5 s is the 10 s build.
    EXPECT_EQ(Run(*task, 0.5f), 20);
    EXPECT_TRUE(task->GetBuilding()->IsWorking());
}

TEST_F(PlayTaskTest, FirstColouringIsFreeAndFinal) {
    vux::RefCounterPtr<Building> building = Add(L"cottage", {0, 3});
    building->GetBuildState().SetProgress(1.0f, Now());
    const std::int64_t balance = Balance();
    vux::RefCounterPtr<PaintTask> first = vux::MakeRef<PaintTask>(m_city.Get(), building, ColorYellow);
    EXPECT_EQ(Balance(), balance);
    // The first colouring of a built cottage is not charged and Cancel(false) refuses it.
    EXPECT_FALSE(first->Cancel(false));
    // Not yet built: no charge, no cancel either.
    vux::RefCounterPtr<PaintTask> early = vux::MakeRef<PaintTask>(m_city.Get(), Add(L"cottage", {5, 5}), ColorRed);
    EXPECT_EQ(Balance(), balance);
    EXPECT_FALSE(early->Cancel(false));

    EXPECT_GT(Run(*first, 0.5f), 0);
    EXPECT_EQ(building->GetPaintState().Color, ColorYellow);
    EXPECT_TRUE(building->IsWorking());

    // A repainting costs and may be cancelled; the old colour stays until it ends.
    vux::RefCounterPtr<PaintTask> repaint = vux::MakeRef<PaintTask>(m_city.Get(), building, ColorBlue);
    // A repaint is charged 20 at order time.
    EXPECT_EQ(Balance(), balance - 20);
    EXPECT_FALSE(repaint->Update(*m_girl, 1.0f));
    EXPECT_GT(repaint->GetProgress(), 0.0f);
    EXPECT_EQ(building->GetPaintState().Color, ColorYellow);
    // While repainting, Color keeps the old yellow and ColorInProgress holds the blue until the
    // task ends.
    EXPECT_EQ(building->GetPaintState().ColorInProgress, ColorBlue);
    EXPECT_GT(Run(*repaint), 0);
    EXPECT_EQ(building->GetPaintState().Color, ColorBlue);
}

TEST_F(PlayTaskTest, UpgradeReplacesAndKeepsTheColour) {
    vux::RefCounterPtr<Building> cottage = AddFinished(L"cottage", {0, 3});
    // A purple cottage elsewhere in the city; the upgrade of the second cottage is given green.
    cottage->GetPaintState().ChooseColor(ColorPurple);
    cottage->GetPaintState().SetProgress(0.0f, Now());
    vux::RefCounterPtr<Building> painted = AddFinished(L"cottage", {6, 3});
    vux::RefCounterPtr<UpgradeTask> task = vux::MakeRef<UpgradeTask>(m_city.Get(), painted);
    EXPECT_EQ(task->GetColor(), ColorGreen);
    WorkSite* oldSite = task->GetWorkSite();
    // Until the swap the task's work site is the old building's.
    EXPECT_EQ(oldSite, &painted->GetWorkSite());

    float lastProgress = 0.0f;
    bool passedHalf = false;
    int frames = 0;
    while (!task->Update(*m_girl, 0.25f) && ++frames < 400) {
        EXPECT_GE(task->GetProgress(), lastProgress);
        lastProgress = task->GetProgress();
        if (!task->GetOldBuilding()) {
            // The old building is released only once progress is at least 0.5; progress never
            // decreases across frames.
            EXPECT_GE(task->GetProgress(), 0.5f);
            passedHalf = true;
        }
    }
    ASSERT_LT(frames, 400);
    EXPECT_TRUE(passedHalf);
    const vux::RefCounterPtr<Building> villa = task->GetNewBuilding();
    ASSERT_TRUE(villa);
    EXPECT_EQ(villa->GetTypeId(), L"villa");
    EXPECT_TRUE(villa->GetBuildState().IsUpgrade);
    EXPECT_EQ(villa->GetPaintState().Color, ColorGreen);
    EXPECT_TRUE(villa->IsWorking());
    // After the swap the work site is the new villa's; the count of 2 is the purple cottage plus
    // the villa.
    EXPECT_EQ(task->GetWorkSite(), &villa->GetWorkSite());
    EXPECT_EQ(BuildingCount(), 2);
    EXPECT_FLOAT_EQ(task->GetProgress(), 1.0f);
}

TEST_F(PlayTaskTest, UpgradeIntoAPaintableTypeOpensWithAColourOfItsOwn) {
    // The hut has no colours; the cottage it becomes has.
    vux::RefCounterPtr<Building> hut = AddFinished(L"hut", {0, 3});
    ASSERT_FALSE(Info(L"hut")->paint.PaintPossible);
    ASSERT_TRUE(Info(L"cottage")->paint.PaintPossible);
    vux::RefCounterPtr<UpgradeTask> task = vux::MakeRef<UpgradeTask>(m_city.Get(), hut);
    // A hut has no colours, so the order carries ColorNone.
    EXPECT_EQ(task->GetColor(), ColorNone);
    ASSERT_GT(Run(*task, 0.25f), 0);
    const vux::RefCounterPtr<Building> cottage = task->GetNewBuilding();
    ASSERT_TRUE(cottage);
    EXPECT_EQ(cottage->GetTypeId(), L"cottage");
    // The new cottage still gets a colour (purple) and is not left waiting for the player's
    // choice.
    EXPECT_EQ(cottage->GetPaintState().Color, ColorPurple);
    EXPECT_FALSE(cottage->GetPaintState().IsWaitingForColor());
    EXPECT_TRUE(cottage->IsReady());
    EXPECT_TRUE(cottage->IsWorking());
}

TEST_F(PlayTaskTest, DemolishRemovesAndGivesThePermitBack) {
    vux::RefCounterPtr<Building> cottage = AddFinished(L"cottage", {0, 3});
    const int permits = Permits();
    // The demolition keeps the request it replaced (repair, 0.4) so cancelling it can restore that
    // request.
    vux::RefCounterPtr<DemolishTask> task = vux::MakeRef<DemolishTask>(m_city.Get(), cottage, ClickRepair, 0.4f);
    EXPECT_EQ(task->GetReplacedKind(), ClickRepair);
    EXPECT_FLOAT_EQ(task->GetReplacedOverdue(), 0.4f);
    EXPECT_FALSE(task->Update(*m_girl, 0.5f));
    EXPECT_EQ(m_girl->State, StateDemolish);
    // The first 0.5 s frame already counts as demolition work: progress 0.25.
    EXPECT_FLOAT_EQ(task->GetProgress(), 0.25f);
    EXPECT_GT(Run(*task), 0);
    EXPECT_EQ(BuildingCount(), 0);
    // Completing the demolition returns one permit.
    EXPECT_EQ(Permits(), permits + 1);
}

TEST_F(PlayTaskTest, AnOrderWhoseBuildingHasLeftTheCityEndsWithItsPriceBack) {
    struct Case {
        const char* name;
        std::function<vux::RefCounterPtr<PlayTask>(const vux::RefCounterPtr<Building>&)> order;
    };
    const std::vector<Case> cases = {
        {"demolish",
         [&](const vux::RefCounterPtr<Building>& b) {
             return vux::MakeRef<DemolishTask>(m_city.Get(), b, ClickNone, 0.0f);
         }},
        {"upgrade", [&](const vux::RefCounterPtr<Building>& b) { return vux::MakeRef<UpgradeTask>(m_city.Get(), b); }},
    };
    ASSERT_GT(Info(L"hut")->demolish.DemolishCost, 0);
    ASSERT_GT(Info(L"hut")->upgrade.UpgradeCost, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vux::RefCounterPtr<Building> hut = AddFinished(L"hut", {0, 3});
        const std::int64_t balance = Balance();
        const int permits = Permits();
        vux::RefCounterPtr<PlayTask> task = c.order(hut);
        ASSERT_LT(Balance(), balance);
        // The building leaves before the order ever runs.
        Model().RemoveBuilding(hut.Get());
        const FloatPair start = m_girl->Position;
        const int state = m_girl->State;

        // The order ends on its first frame, its price is refunded and no permit changes.
        EXPECT_EQ(1, Run(*task));
        EXPECT_EQ(balance, Balance());
        EXPECT_EQ(permits, Permits());
        EXPECT_EQ(0, BuildingCount());
        // She never went there.
        EXPECT_EQ(state, m_girl->State);
        EXPECT_TRUE(start == m_girl->Position);
    }
}

TEST_F(PlayTaskTest, ServiceAfterThePlayerPaid) {
    vux::RefCounterPtr<Building> kiosk = AddFinished(L"cottage", {0, 3});
    vux::RefCounterPtr<ClickManagementTask> task = vux::MakeRef<ClickManagementTask>(m_city.Get(), kiosk, ClickClean);
    BuildingClickState& click = kiosk->GetClickState();
    // Creating the task registers the clean request on the building.
    EXPECT_EQ(click.Management, ClickClean);
    EXPECT_EQ(task->GetClickRequest(), &click);
    // Until the player accepts and pays, the task cannot start and Cancel(false) refuses it.
    EXPECT_FALSE(task->CanStart());
    EXPECT_FALSE(task->Cancel(false));
    ASSERT_TRUE(click.Accept());
    EXPECT_TRUE(task->CanStart());
    EXPECT_FALSE(task->Update(*m_girl, 0.5f));
    EXPECT_EQ(m_girl->State, StateClean);
    // The girl stands at the building's clean position while she works.
    EXPECT_EQ(m_girl->Position, kiosk->GetClickPosition(ClickClean));
    EXPECT_GT(Run(*task), 0);
    // On completion the request is cleared and the completion time is stamped with Now().
    EXPECT_EQ(click.Management, ClickNone);
    EXPECT_FALSE(click.ManagementStarted);
    EXPECT_EQ(click.GetLastManagementTime(), Now());
}

TEST_F(PlayTaskTest, ForcedCancelOfAService) {
    struct Case {
        const char* name;
        bool paid;
        float workSeconds;
        std::int64_t refund;
    };
    const Case cases[] = {
        {"pending request is withdrawn", false, 0.0f, 0},
        {"paid, not begun: refunded", true, 0.0f, 5},
        {"paid and begun: refunded too", true, 0.5f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCity();
        vux::RefCounterPtr<Building> cottage = AddFinished(L"cottage", {0, 3});
        vux::RefCounterPtr<ClickManagementTask> task =
            vux::MakeRef<ClickManagementTask>(m_city.Get(), cottage, ClickClean);
        BuildingClickState& click = cottage->GetClickState();
        if (c.paid) {
            ASSERT_TRUE(click.Accept());
            // The test pays the cost itself, so the balance read below already includes the
            // payment.
            m_city->GetBankAccount()->Spend(click.GetCost(), nullptr);
        }
        const std::int64_t balance = Balance();
        if (c.workSeconds > 0.0f) {
            // She is placed at the clean position so the update does service work instead of
            // walking.
            m_girl->Position = cottage->GetClickPosition(ClickClean);
            task->Update(*m_girl, c.workSeconds);
            ASSERT_GT(click.ManageProgress, 0.0f);
        }
        EXPECT_TRUE(task->Cancel(true));
        EXPECT_EQ(Balance(), balance + c.refund);
        EXPECT_EQ(click.Management, ClickNone);
        EXPECT_FALSE(click.ManagementStarted);
        // The building can be asked again.
        EXPECT_TRUE(click.CanRequest(ClickClean));
    }
}

TEST_F(PlayTaskTest, DecadeBuildingPart) {
    vux::RefCounterPtr<DecadeBuilding> pier = m_city->GetBuildingOffice()->GetDecadeBuilding(2);
    ASSERT_TRUE(pier);
    vux::RefCounterPtr<DecadeBuildingTask> task = vux::MakeRef<DecadeBuildingTask>(m_city.Get(), pier);
    // Ordering the decade building's part 2 charges 250 from the 1500 start balance.
    EXPECT_EQ(Balance(), 1500 - 250);
    EXPECT_EQ(task->GetWorkSite(), &pier->GetWorkSite());
    EXPECT_FALSE(task->Update(*m_girl, 1.0f));
    // The site is cell (9, 9); she stands at its ActorPosition (1, -1).
    EXPECT_GT(Run(*task, 0.5f), 0);
    // The site cell (9, 9) plus the actor offset (1, -1) puts her at (10, 8).
    EXPECT_EQ(m_girl->Position, (FloatPair{10.0f, 8.0f}));
    EXPECT_EQ(m_girl->State, StateBuild);
    EXPECT_EQ(pier->GetPartIndex(), 1);
    // The next part costs 300.
    EXPECT_EQ(pier->GetNextPartCost(), 300);
    EXPECT_FLOAT_EQ(task->GetProgress(), 1.0f);
}

TEST_F(PlayTaskTest, LoadingChargesNothing) {
    vux::RefCounterPtr<Building> cottage = AddFinished(L"cottage", {0, 3});
    vux::RefCounterPtr<Building> hut = AddFinished(L"hut", {4, 3});
    std::vector<vux::RefCounterPtr<PlayTask>> tasks = {
        vux::MakeRef<BuildTask>(m_city.Get(), Info(L"cottage"), IntPair{8, 8}),
        vux::MakeRef<PaintTask>(m_city.Get(), cottage, ColorBlue),
        vux::MakeRef<UpgradeTask>(m_city.Get(), hut),
        vux::MakeRef<DemolishTask>(m_city.Get(), cottage, ClickDeliver, 1.5f),
        vux::MakeRef<ClickManagementTask>(m_city.Get(), AddFinished(L"cottage", {12, 3}), ClickClean),
        vux::MakeRef<DecadeBuildingTask>(m_city.Get(), m_city->GetBuildingOffice()->GetDecadeBuilding(2)),
    };
    // Some tasks are advanced first so progress other than zero is saved.
    tasks[0]->Update(*m_girl, 3.0f);
    tasks[5]->Update(*m_girl, 10.0f);
    // Halfway through the upgrade: the old building is gone.
    while (static_cast<UpgradeTask&>(*tasks[2]).GetOldBuilding()) tasks[2]->Update(*m_girl, 0.5f);

    const std::int64_t balance = Balance();
    const int permits = Permits();
    for (const vux::RefCounterPtr<PlayTask>& task : tasks) {
        SCOPED_TRACE(vux::WideToUtf8(task->GetTypeName()));
        vux::RefCounterPtr<vux::XmlNode> node = NewDocument("Task");
        task->Save(*node);
        const vux::RefCounterPtr<PlayTask> loaded = CreateTaskFromNode(m_city.Get(), *node);
        EXPECT_EQ(loaded->GetTypeName(), task->GetTypeName());
        EXPECT_EQ(loaded->GetWorkSite(), task->GetWorkSite());
        // Every loaded task keeps its saved progress except Paint, which loads at 0.
        EXPECT_FLOAT_EQ(loaded->GetProgress(), task->GetTypeName() == L"Paint" ? 0.0f : task->GetProgress());
        vux::RefCounterPtr<vux::XmlNode> again = NewDocument("Task");
        loaded->Save(*again);
        // Saving the loaded task again must give identical XML.
        EXPECT_EQ(PrintXml(*again), PrintXml(*node));
    }
    EXPECT_EQ(Balance(), balance);
    EXPECT_EQ(Permits(), permits);
    // Loading the demolish order does not put its replaced request back on the cottage.
    EXPECT_EQ(cottage->GetClickState().Management, ClickNone);
}

TEST_F(PlayTaskTest, FactoryErrors) {
    AddFinished(L"cottage", {0, 3});
    const std::string guid = "00000001-0000-0000-0000-000000000000";
    struct Case {
        std::string xml;
        const char* missing;
    };
    // Each malformed node must fail naming the child at fault: an absent, unknown or lower-case
    // TaskId, unknown or zero building ids, NaN time, unknown or none colours, a bad service kind,
    // an out-of-range replaced kind, a decade index the factory rejects.
    const Case cases[] = {
        {"<Task/>", "TaskId"},
        {"<Task><TaskId>Idle</TaskId></Task>", "TaskId"},
        {"<Task><TaskId>build</TaskId></Task>", "TaskId"},
        {"<Task><TaskId>Build</TaskId><Building>00000009-0000-0000-0000-000000000000</Building>"
         "<PassedTime>0</PassedTime></Task>",
         "Building"},
        {"<Task><TaskId>Build</TaskId><Building>00000000-0000-0000-0000-000000000000</Building>"
         "<PassedTime>0</PassedTime></Task>",
         "Building"},
        {"<Task><TaskId>Build</TaskId><Building>" + guid + "</Building><PassedTime>nan</PassedTime></Task>",
         "PassedTime"},
        {"<Task><TaskId>Paint</TaskId><Building>" + guid + "</Building><Color>pink</Color></Task>", "Color"},
        {"<Task><TaskId>Paint</TaskId><Building>" + guid + "</Building><Color>none</Color></Task>", "Color"},
        {"<Task><TaskId>ClickManagement</TaskId><Building>" + guid + "</Building><Managment>none</Managment></Task>",
         "Managment"},
        {"<Task><TaskId>Demolish</TaskId><Building>" + guid +
             "</Building><ReplacedClickManagement>7"
             "</ReplacedClickManagement><ReplacedOverdue>0</ReplacedOverdue></Task>",
         "ReplacedClickManagement"},
        {"<Task><TaskId>DecadeBuilding</TaskId><DecadeIndex>1</DecadeIndex><PassedTime>0</PassedTime></Task>",
         "DecadeIndex"},
        {"<Task><TaskId>Upgrade</TaskId><Building>00000000-0000-0000-0000-000000000000</Building>"
         "<NewBuilding>00000000-0000-0000-0000-000000000000</NewBuilding><Color>none</Color></Task>",
         "Building"},
    };
    for (const Case& c : cases) {
        vux::RefCounterPtr<vux::XmlNode> node = ParseXml(c.xml);
        const std::string error = ErrorOf([&] { CreateTaskFromNode(m_city.Get(), *node); });
        EXPECT_NE(error.find(std::string("Missing or invalid child: ") + c.missing), std::string::npos)
            << c.xml << " -> " << error;
    }

    // A node of another class loaded into a build task fails on its id.
    vux::RefCounterPtr<vux::XmlNode> paint =
        ParseXml("<Task><TaskId>Paint</TaskId><Building>" + guid + "</Building><Color>red</Color></Task>");
    // TaskLoadTag builds an empty task for loading; loading a Paint node into a build task fails
    // on its TaskId.
    BuildTask build(m_city.Get(), TaskLoadTag{});
    EXPECT_NE(ErrorOf([&] { build.Load(*paint); }).find("Missing or invalid child: TaskId"), std::string::npos);
}

TEST_F(PlayTaskTest, LoadedDecadeTaskAlreadyDoneDoesNotWalk) {
    vux::RefCounterPtr<vux::XmlNode> node =
        ParseXml("<Task><TaskId>DecadeBuilding</TaskId><DecadeIndex>2</DecadeIndex><PassedTime>4</PassedTime></Task>");
    const vux::RefCounterPtr<PlayTask> task = CreateTaskFromNode(m_city.Get(), *node);
    const FloatPair start = m_girl->Position;
    // A loaded decade task with 4 s already passed reports done on its first update without moving
    // her or changing her from idle.
    EXPECT_TRUE(task->Update(*m_girl, 0.5f));
    EXPECT_EQ(m_girl->Position, start);
    EXPECT_EQ(m_girl->State, StateIdle);
}

} // namespace
} // namespace CityCore
