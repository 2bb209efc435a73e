// Tests of the level in play: start, start values, goal events, the level end, stars, to-dos, bad scripts
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/testing/LogRecorder.h"
#include "model/level/TodoTask.h"
#include "model/testing/GameTest.h"

namespace CityCore {
namespace {

// Records each level event as a short string, in the order the level sends them, so a test can
// compare the whole sequence or count one kind of event.
struct LevelRecorder : LevelEventSink {
    void TodoDoneChanged(Level*, const vux::RefCounterPtr<TodoTask>& task,
                         TodoVerifierEventSink::Reason hint) override {
        events.push_back("Todo" + vux::WideToUtf8(task->info->Id) + ":" + std::to_string(hint));
    }
    void TodoChanged(Level*) override { events.push_back("Count"); }
    void LevelStarted(Level*) override { events.push_back("Started"); }
    void DecadeChanged(Level*) override { events.push_back("Decade"); }
    void GoalsDoneChanged(Level*) override { events.push_back("Goals"); }
    std::vector<std::string> events;
};

class LevelTest : public test::GameTest {};

TEST_F(LevelTest, UnknownLevelIsRefused) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    try {
        // Only the default level set exists here, so index 9 has no entry; the refusal must come
        // as a vux::Exception with exactly this message.
        city->GetLevel()->SetLevel(9);
        ADD_FAILURE();
    } catch (const vux::Exception& error) {
        EXPECT_EQ(L"No level with index: 9.", error.GetMessage());
    }
    // The refused call leaves the city on level 1.
    EXPECT_EQ(1, city->GetLevelIndex());
}

TEST_F(LevelTest, StartAnnouncesTheLevelAndADecadeBorder) {
    WriteLevels(12);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    Level& level = *city->GetLevel();
    LevelRecorder recorder;
    level.AddEventSink(&recorder);
    // Starting level 2 sends only "Started".
    level.Start(2);
    EXPECT_EQ((std::vector<std::string>{"Started"}), recorder.events);
    recorder.events.clear();
    // Level 11 lies in a later decade than level 2, so its start sends "Decade" after "Started"
    // and GetDecade becomes 2.
    level.Start(11);
    EXPECT_EQ((std::vector<std::string>{"Started", "Decade"}), recorder.events);
    EXPECT_EQ(2, level.GetDecade());
    // The recorder lives on the stack, so it is taken off the level before it goes out of scope.
    level.RemoveEventSink(&recorder);
}

TEST_F(LevelTest, StartValuesComeFromTheCity) {
    WriteLevels(2, {{2, test::LevelSetup{1, "", ""}}});
    vux::RefCounterPtr<PlayCity> city = NewCity();
    // The balance and a finished hut are set before Start, so the start snapshot has values other
    // than the defaults to check.
    city->GetBankAccount()->SetBalance(7777, nullptr);
    AddFinished(*city->GetCityModel(), L"hut", {2, 2});
    Level& level = *city->GetLevel();
    // Bonus and LevelSolved are set first to show that Start puts them back to 0 and false.
    level.Bonus = 5;
    level.LevelSolved = true;
    level.Start(2);
    EXPECT_EQ(7777, level.start.bankAccount);
    EXPECT_EQ(city->GetCityModel()->GetCityInfo().GuestCount, level.start.guests);
    EXPECT_EQ(city->GetCityModel()->GetCityInfo().Attractivity, level.start.attractivity);
    EXPECT_EQ(0, level.Bonus);
    EXPECT_FALSE(level.LevelSolved);
}

TEST_F(LevelTest, BankChangesAnnounceTheGoals) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    LevelRecorder recorder;
    city->GetLevel()->AddEventSink(&recorder);
    vux::test::LogRecorder log;
    city->GetBankAccount()->SetBalance(1000000, nullptr);
    // One balance change gives exactly one "Goals" event, and the log line shows the bank goal's
    // done flag as 1.
    EXPECT_EQ(1, static_cast<int>(std::count(recorder.events.begin(), recorder.events.end(), "Goals")));
    EXPECT_TRUE(test::LogHas(log, "Level goals done changed. BankAccountGoal: 1"));
    city->GetLevel()->RemoveEventSink(&recorder);
}

TEST_F(LevelTest, CityTotalsAnnounceTheGoals) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    LevelRecorder recorder;
    city->GetLevel()->AddEventSink(&recorder);
    vux::test::LogRecorder log;
    AddFinished(*city->GetCityModel(), L"hut", {2, 2});
    // GE rather than EQ pins only that the hut's totals are announced, not how many times; the log
    // shows the guest goal done and the attractivity goal not.
    EXPECT_GE(std::count(recorder.events.begin(), recorder.events.end(), "Goals"), 1);
    EXPECT_TRUE(test::LogHas(log, "Level goals done changed. GuestsGoal: 1 AttractivityGoal: 0"));
    city->GetLevel()->RemoveEventSink(&recorder);
}

TEST_F(LevelTest, LevelOverPaysOnceSolvedAndEarnsTheExpertPoint) {
    WriteLevels(2, {{1, test::LevelSetup{1000, "", ""}}});
    WriteProject("<BankAccount>500</BankAccount>", "<ExpertDate>15,6</ExpertDate><TaxPercentRate>10</TaxPercentRate>");
    vux::RefCounterPtr<PlayCity> city = NewCity();
    Level& level = *city->GetLevel();
    CityClock& clock = *city->GetClock();

    // Not solved: nothing happens.
    level.ComputeLevelOver();
    EXPECT_FALSE(level.LevelSolved);
    EXPECT_EQ(500, city->GetBankAccount()->GetBalance());

    // With the city goals dropped and the balance at 2000, the level counts as solved, so the next
    // ComputeLevelOver pays out.
    DropCityGoals(*city);
    city->GetBankAccount()->SetBalance(2000, nullptr);
    ASSERT_TRUE(level.IsSolved());
    // 15 June of a 300 s year.
    clock.SetYearTime(300.0f * 165.5f / 365.0f);
    vux::test::LogRecorder log;
    // With TaxPercentRate 10 the tax is 10% of the 2000 balance, 200, and the balance becomes 2000
    // + 0 bonus - 200 = 1800, as the log line records.
    level.ComputeLevelOver();
    EXPECT_TRUE(level.LevelSolved);
    EXPECT_EQ(0, level.Bonus);
    EXPECT_EQ(200, level.Tax);
    EXPECT_EQ(1800, city->GetBankAccount()->GetBalance());
    EXPECT_TRUE(level.ExpertPoint);
    EXPECT_EQ(1, city->GetExpertBonus()->GetPoints());
    EXPECT_TRUE(
        test::LogHas(log, "LevelOver BankAccount update. Balance: 2000 Bonus: 0 Tax: 200 Total: 1800 ExpertPoint: 1"));

    // 16 June: solved, but too late for the point.
    level.Start(2);
    DropCityGoals(*city);
    city->GetBankAccount()->SetBalance(2000000, nullptr);
    // 166.5 days is 16 June, past the ExpertDate, so no point is earned and the count stays at 1.
    clock.SetYearTime(300.0f * 166.5f / 365.0f);
    level.ComputeLevelOver();
    EXPECT_TRUE(level.LevelSolved);
    EXPECT_FALSE(level.ExpertPoint);
    EXPECT_EQ(1, city->GetExpertBonus()->GetPoints());
}

TEST_F(LevelTest, TimeUpLostAndOver) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    Level& level = *city->GetLevel();
    EXPECT_FALSE(level.IsOver());
    // A year time equal to the year length means time is up, and with the goals still open that
    // counts as a loss.
    city->GetClock()->SetYearTime(city->GetClock()->GetYearLength());
    EXPECT_TRUE(level.IsTimeUp());
    EXPECT_TRUE(level.IsLost());
    DropCityGoals(*city);
    city->GetBankAccount()->SetBalance(1000000, nullptr);
    // Once the goals are met, the same time-up state counts as over without being lost.
    EXPECT_TRUE(level.IsOver());
    EXPECT_FALSE(level.IsLost());
}

TEST_F(LevelTest, AttractivityIsComparedAsStars) {
    WriteLevels(1, {{1, test::LevelSetup{1, "", ""}}});
    vux::RefCounterPtr<PlayCity> city = NewCity();
    Level& level = *city->GetLevel();
    DropCityGoals(*city);
    // With AttractivityStable set, the attractivity goal is checked as stars against
    // start.attractivity, not as raw values.
    level.start.attractivity = 60.0f;
    LevelDescription& description = *level.GetDescription();
    description.AttractivityStable = true;
    // The city's attractivity is 0 here: 0 stars against a 3-star goal.
    EXPECT_FALSE(level.AreGoalsReached());
    level.start.attractivity = 19.9f;
    // At 19.9 the start value is low enough that the city's 0 stars meet it, so the goals pass.
    EXPECT_TRUE(level.AreGoalsReached());
}

TEST_F(LevelTest, ToDosDecideTheLevelWithTheGoals) {
    // The level-1 to-do script "1 hut" gives a single build task, listed under the Id T1.
    WriteLevels(2, {{1, test::LevelSetup{1000, "", "1 hut"}}});
    vux::RefCounterPtr<PlayCity> city = NewCity();
    DropCityGoals(*city);
    Level& level = *city->GetLevel();
    LevelRecorder recorder;
    level.AddEventSink(&recorder);

    Level::TaskList tasks;
    level.GetTodoTasks(tasks);
    ASSERT_EQ(1u, tasks.size());
    EXPECT_FALSE(level.IsTodoDone(tasks[0]));
    EXPECT_TRUE(level.HasOpenBuildTodo());
    Level::TaskList open;
    level.GetOpenTodoTasks(open, TodoTask::kActionBuild);
    EXPECT_EQ(1u, open.size());
    // The query replaces the list's contents rather than appending: the one build task was in it,
    // and a paint query leaves it empty.
    level.GetOpenTodoTasks(open, TodoTask::kActionPaint);
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(L"T1", level.GetOpenTodoIds());

    // Money alone does not solve it while the to-do is open.
    city->GetBankAccount()->SetBalance(5000, nullptr);
    EXPECT_TRUE(level.AreGoalsReached());
    EXPECT_FALSE(level.IsSolved());

    vux::test::LogRecorder log;
    recorder.events.clear();
    // Building the hut completes T1, which sends one done event with reason 0, writes the log line
    // and leaves no open Ids.
    vux::RefCounterPtr<Building> hut = AddFinished(*city->GetCityModel(), L"hut", {2, 2});
    EXPECT_EQ(1, std::count(recorder.events.begin(), recorder.events.end(), "TodoT1:0"));
    EXPECT_TRUE(test::LogHas(log, "Level todo done changed. Id: T1 Done: 1 UndoneHint: 0"));
    EXPECT_TRUE(level.IsTodoDone(tasks[0]));
    EXPECT_TRUE(level.IsSolved());
    EXPECT_EQ(L"", level.GetOpenTodoIds());
    EXPECT_TRUE(level.IsBuildingCountedByBuildTodo(*hut));
    Level::BuildingRefs counted;
    // The finished hut is the only building counted for the task.
    level.GetTodoTaskBuildings(tasks[0], counted);
    EXPECT_EQ(1u, counted.size());
    // The running game arms the level's end at the solved delay.
    EXPECT_FLOAT_EQ(1.0f, city->GetLevelOverCountdown());

    // Losing the building reopens it, with the reason for the hint.
    recorder.events.clear();
    city->GetCityModel()->RemoveBuilding(hut.Get());
    // Removing the building reopens the task with reason 2, so the level is no longer solved.
    EXPECT_EQ(1, std::count(recorder.events.begin(), recorder.events.end(), "TodoT1:2"));
    EXPECT_FALSE(level.IsSolved());
    level.RemoveEventSink(&recorder);

    // A task no verifier owns shows its tip text and counts as open.
    vux::RefCounterPtr<TodoTask> stranger(new TodoTask);
    stranger->info = tasks[0]->info;
    EXPECT_FALSE(level.IsTodoDone(stranger));
    // No verifier supplies a description for this task, so the description is empty and the text
    // falls back to the info's tip text.
    EXPECT_EQ(L"", level.GetTodoDescription(stranger));
    EXPECT_EQ(tasks[0]->info->GetTipText(), level.GetTodoText(stranger));
}

TEST_F(LevelTest, AFaultyScriptLeavesTheLevelAsItWas) {
    // "hut 2" puts the type name before the count, the reverse of "1 hut", and starting level 2
    // with it throws.
    WriteLevels(2, {{2, test::LevelSetup{1000, "", "hut 2"}}});
    vux::RefCounterPtr<PlayCity> city = NewCity();
    EXPECT_THROW(city->GetLevel()->Start(2), vux::Exception);
    // The failed start leaves the city on level 1.
    EXPECT_EQ(1, city->GetLevelIndex());
}

} // namespace
} // namespace CityCore
