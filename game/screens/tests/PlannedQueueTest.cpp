// The planned-task queue: its buttons follow the heroine's queue (added, removed, moved, reloaded), a refused task
// makes them blink and pulse with a hint once, the tooltip names each kind of task, and a cancel asks the heroine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ResourceLoader.h"
#include "core/TextTable.h"
#include "display/particles/ParticleEmitter.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/PlannedScreen.h"
#include "game/screens/testing/FakePlayTask.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/buildings/Building.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/work/BuildTask.h"
#include "model/work/ClickManagementTask.h"
#include "model/work/DemolishTask.h"
#include "model/work/PaintTask.h"
#include "model/work/UpgradeTask.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {
namespace {

using TaskPtr = vux::RefCounterPtr<test::FakePlayTask>;

// The actor's queue drives the strip. Each test changes the queue through the actor and then reads
// the strip's buttons.
class PlannedQueueTest : public test::GameScreensTest {
protected:
    PlannedScreen& Strip() { return *Game().GetHud().GetPlannedScreen(); }
    CityCore::PlayActor& Actor() { return *City().GetActor(); }
    TaskPtr Enqueue(const wchar_t* kind, float progress = 0.0f) {
        TaskPtr task(new test::FakePlayTask(&City(), kind));
        task->Progress = progress;
        // Adding a task to the actor's queue is enough for the strip to make a button for it.
        Actor().Enqueue(task);
        return task;
    }
    // "task:index" for each button in drawing order; leaving buttons are marked "-".
    std::vector<std::string> Strip(const std::vector<TaskPtr>& names) {
        std::vector<std::string> out;
        for (const auto& button : Strip().GetButtons()) {
            std::size_t n = 0;
            while (n < names.size() && button->GetTask().Get() != names[n].Get()) ++n;
            out.push_back(std::string(1, static_cast<char>('A' + n)) + (button->GetDirection() == -1 ? "-" : ":") +
                          std::to_string(button->GetIndex()));
        }
        return out;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Sets the strip's clock step before each update, so every frame advances by 1/60 s.
            Strip().GetClock().Delta = 1.0f / 60.0f;
            Strip().Update();
        }
    }
    TutorScreen& HintPanel() { return Game().GetCityScreen().GetCityContext().GetCityObjects().GetHintPanel(); }
    // A fully built cottage, painted at once unless the colour is ColorNone.
    vux::RefCounterPtr<CityCore::Building> Cottage(CityCore::IntPair cell, CityCore::BuildingColor color) {
        const auto building = City().GetCityModel()->AddBuilding(CottageType(), cell);
        building->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
        if (color != CityCore::ColorNone) building->GetPaintState().PaintAtOnce(color, CityCore::CityTime());
        return building;
    }
    static vux::RefCounterPtr<CityCore::BuildingInfo> CottageType() {
        return CityCore::BuildingInfoFactory::Instance().GetInfo(L"cottage");
    }
};

TEST_F(PlannedQueueTest, ButtonsFollowAddsRemovalsAndMovesInDrawingOrder) {
    Strip();
    const std::vector<TaskPtr> tasks = {Enqueue(L"Lodging", 0.3f), Enqueue(L"Paint"), Enqueue(L"Lodging"),
                                        Enqueue(L"Demolish"), Enqueue(L"Leisure")};
    EXPECT_EQ(Strip(tasks), (std::vector<std::string>{"A:0", "B:1", "C:2", "D:3", "E:4"}));
    // 20 frames finish every 15-frame slide in before the queue changes.
    Run(20);

    // The middle one leaves from the front of the drawing order; the two behind it move up.
    ASSERT_TRUE(Actor().CancelTask(tasks[2]));
    // The cancelled C keeps its old index 2 and moves to the front of the drawing order. D and E
    // close the gap and become 2 and 3.
    EXPECT_EQ(Strip(tasks), (std::vector<std::string>{"C-2", "A:0", "B:1", "D:2", "E:3"}));
    // A second removal during the slide does not move the leaving button.
    ASSERT_TRUE(Actor().CancelTask(tasks[1]));
    // B leaves at index 1 ahead of C. C keeps its index 2, and D and E move up once more.
    EXPECT_EQ(Strip(tasks), (std::vector<std::string>{"B-1", "C-2", "A:0", "D:1", "E:2"}));
    Run(30);
    // The two leaving buttons are gone after 30 frames, which is 0.5 s.
    EXPECT_EQ(Strip(tasks), (std::vector<std::string>{"A:0", "D:1", "E:2"})) << "gone once slid out";
    // After 2 s more, the slots have caught up with the indices.
    Run(120);
    EXPECT_EQ(Strip().GetButtons()[1]->GetSlotPosition(), 1.0f);
    EXPECT_EQ(Strip().GetButtons()[2]->GetSlotPosition(), 2.0f);
}

TEST_F(PlannedQueueTest, AnOverdueRequestMovedFromThreeToOnePushesTheOthersBack) {
    Strip();
    std::vector<TaskPtr> tasks = {Enqueue(L"Lodging", 0.3f), Enqueue(L"Paint"), Enqueue(L"Lodging")};
    const auto building = Cottage({6, 6}, CityCore::ColorRed);
    CityCore::BuildingClickState& request = building->GetClickState();
    request.Management = CityCore::ClickClean;
    request.OverdueProgress = 1.0f;
    TaskPtr clean(new test::FakePlayTask(&City(), L"Clean"));
    clean->Cancellable = false;
    clean->Request = &request;
    Actor().Enqueue(clean);
    tasks.push_back(clean);
    Run(20);
    // The overdue clean request jumps from index 3 to 1. A stays at 0, and B and C are pushed back
    // to 2 and 3. Its button stays last in the drawing order.
    Actor().PromoteOverdueTasks();
    EXPECT_EQ(Strip(tasks), (std::vector<std::string>{"A:0", "B:2", "C:3", "D:1"}));
    Run(120);
    EXPECT_EQ(Strip().GetButtons()[3]->GetSlotPosition(), 1.0f);
    EXPECT_TRUE(Strip().GetButtons()[3]->IsBlocked());
}

TEST_F(PlannedQueueTest, ARefusalBlinksAndPulsesEveryButtonAndHintsOnlyTheFirstTime) {
    Strip();
    for (const wchar_t* kind : {L"Lodging", L"Paint", L"Demolish"}) Enqueue(kind);
    Run(20);
    ASSERT_TRUE(HintPanel().IsFree());
    // The actor reports a full queue. The first time, the hint shows at once, so nothing is left
    // pending.
    Actor().FireEvent(&CityCore::PlayActorEventSink::QueueFull, &Actor());
    EXPECT_FALSE(Strip().IsTooManyTasksHintPending());
    EXPECT_FALSE(HintPanel().IsFree()) << "\"TooManyTasks\" is shown, forced";
    const auto& buttons = Strip().GetButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(buttons[i]->IsBlinking()) << i;
        ASSERT_EQ(buttons[i]->GetFadingEffects().size(), 1u) << i;
        auto* pulse = dynamic_cast<vux::TParticleEmitter*>(buttons[i]->GetFadingEffects()[0]->GetTObject());
        ASSERT_NE(pulse, nullptr);
        // Each pulse starts (i + 1) / 3 s late: 1/3, 2/3 and 1 s for the three buttons.
        EXPECT_FLOAT_EQ(pulse->GetEmitter()->GetStartDelay(), static_cast<float>(i + 1) / 3.0f) << i;
    }
    // Three buttons blink for 3 / FailBlinkFrequency = 1 s, then stop on full alpha.
    Run(55);
    EXPECT_TRUE(buttons[0]->IsBlinking());
    Run(30);
    EXPECT_FALSE(buttons[0]->IsBlinking());
    EXPECT_EQ(buttons[0]->GetAlpha(), 1.0f);

    HintPanel().HideText(true);
    ASSERT_TRUE(HintPanel().IsFree());
    Actor().FireEvent(&CityCore::PlayActorEventSink::QueueFull, &Actor());
    // After the first refusal no hint comes again, but the buttons still blink.
    EXPECT_TRUE(HintPanel().IsFree()) << "the hint comes once per screen";
    EXPECT_TRUE(buttons[0]->IsBlinking());
}

TEST_F(PlannedQueueTest, TheTooltipNamesTheTaskAndFollowsTheRequestsCost) {
    {
        const auto file = m_program.Path() / "data/xml/text_project.xml";
        std::ifstream in(file);
        std::string texts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Adds the tooltip text for a request's cost before the last "</project>". Clearing the
        // loader's cache makes the next lookup read the changed file.
        texts.insert(texts.rfind("</project>"),
                     "<Screens><Interface><Screens><PlannedTasks><Tooltip><ClickManagementCost><EN>Costs {money}"
                     "</EN></ClickManagementCost></Tooltip></PlannedTasks></Screens></Interface></Screens>");
        WriteXml("text_project.xml", texts);
        vux::ResourceLoader::Instance().ClearCache();
    }
    PlannedTaskTooltip& tooltip = Strip().GetTooltip();
    const auto painted = Cottage({2, 2}, CityCore::ColorBlue);
    const auto unpainted = Cottage({6, 2}, CityCore::ColorNone);
    const auto name = painted->GetDisplayName();
    using Task = vux::RefCounterPtr<CityCore::PlayTask>;
    const struct {
        const char* what;
        Task task;
        std::wstring message;
        const wchar_t* color;
    } cases[] = {
        {"build of a painted building", Task(new CityCore::BuildTask(&City(), CottageType(), {10, 2})), name, nullptr},
        {"paint red", Task(new CityCore::PaintTask(&City(), painted, CityCore::ColorRed)), name, L"red"},
        {"paint without a colour", Task(new CityCore::PaintTask(&City(), unpainted, CityCore::ColorNone)), L"",
         nullptr},
        {"demolish", Task(new CityCore::DemolishTask(&City(), painted, CityCore::ClickNone, 0.0f)), name, nullptr},
        {"upgrade", Task(new CityCore::UpgradeTask(&City(), painted)), name, nullptr},
    };
    for (const auto& c : cases) {
        tooltip.ShowFor(c.task, vux::Vec2F{40.0f, 13.0f});
        EXPECT_EQ(tooltip.GetMessage(), c.message) << c.what;
        EXPECT_EQ(tooltip.GetCurrentPanel() != nullptr, !c.message.empty()) << c.what;
        EXPECT_EQ(tooltip.GetColorPicture() ? tooltip.GetColorPicture()->GetName() : L"",
                  c.color ? std::wstring(c.color) : L"")
            << c.what;
        tooltip.Hide();
    }

    // A building task shows its building's colour once it has one.
    Task built(new CityCore::BuildTask(&City(), CottageType(), {14, 2}));
    // Gives the planned building a colour after the task exists. The tooltip reads it when shown.
    dynamic_cast<CityCore::BuildTask&>(*built).GetBuilding()->GetPaintState().Color = CityCore::ColorGreen;
    tooltip.ShowFor(built, vux::Vec2F{});
    ASSERT_NE(tooltip.GetColorPicture(), nullptr);
    EXPECT_EQ(tooltip.GetColorPicture()->GetName(), L"green");
    tooltip.Hide();

    // The service request: its cost, switching to the overdue cost while it shows. The cottage of the fixture's
    // data serves for nothing: it gets prices for this test.
    CityCore::BuildingClickInfo& prices = painted->GetInfo()->click;
    // Puts back the cottage's click prices when the test ends, even when an ASSERT stops it early.
    const struct Restore {
        CityCore::BuildingClickInfo& info;
        CityCore::BuildingClickInfo saved;
        ~Restore() { info = saved; }
    } restore{prices, prices};
    prices.CleanCost = 10;
    prices.CleanOverdueCost = 25;
    Task clean(new CityCore::ClickManagementTask(&City(), painted, CityCore::ClickClean));
    CityCore::BuildingClickState& request = painted->GetClickState();
    request.Management = CityCore::ClickClean;
    request.ManageProgress = 0.0f;
    request.OverdueProgress = 0.5f;
    // The cost at OverdueProgress 0.5 is read before showing, and checked against the tooltip's
    // text.
    const std::int64_t cost = request.GetCost();
    tooltip.ShowFor(clean, vux::Vec2F{});
    EXPECT_EQ(tooltip.GetMessage(), L"Costs " + vux::FormatMoney(cost, false));
    EXPECT_EQ(tooltip.GetColorPicture(), nullptr);
    // A full overdue changes the cost. One frame of the strip is enough for the shown text to
    // follow.
    request.OverdueProgress = 1.0f;
    ASSERT_NE(request.GetCost(), cost);
    Run(1);
    EXPECT_EQ(tooltip.GetMessage(), L"Costs " + vux::FormatMoney(request.GetCost(), false));
    // A request without a kind has no tooltip.
    request.Management = CityCore::ClickNone;
    tooltip.Hide();
    tooltip.ShowFor(clean, vux::Vec2F{});
    EXPECT_EQ(tooltip.GetCurrentPanel(), nullptr);
}

TEST_F(PlannedQueueTest, ACancelAsksTheHeroineAndPlaysHerAnswer) {
    Strip().SetActive(true);
    const TaskPtr free = Enqueue(L"Lodging");
    const TaskPtr bound = Enqueue(L"Clean");
    bound->Cancellable = false;
    Run(20);
    // Empties the heard sounds, so the checks below see only the cancels.
    Heard();
    // The bound task cannot be cancelled, so the heroine refuses.
    Strip().OnPlannedButtonCancel(Strip().GetButtons()[1].Get());
    EXPECT_TRUE(Contains(Heard(), "cannot_cancel"));
    // The free task is cancelled: the queue keeps one task, and its button starts leaving.
    Strip().OnPlannedButtonCancel(Strip().GetButtons()[0].Get());
    EXPECT_TRUE(Contains(Heard(), "task_cancelled"));
    EXPECT_EQ(Actor().GetTaskCount(), 1);
    EXPECT_EQ(Strip().GetButtons()[0]->GetDirection(), -1);
    Strip().SetActive(false);
}

} // namespace
} // namespace Tidewell
