// Tests of to-do task scripts: parsed fields, sub-tasks, error messages, availability, task order
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "model/base/EnumNames.h"
#include "model/level/TodoTask.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

class TodoTaskTest : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        WriteDataFile("xml/buildings_info.xml", test::WorkBuildingsXml());
    }

    // Builds a fresh entry with the fixed Id "T" and the given level; the level matters because
    // availability is checked against it, e.g. "3 villa" fails at level 5 and parses at level 6.
    // ParsedFields checks that the parsed task's info is this very pointer.
    static vux::RefCounterPtr<TodoTaskInfo> Entry(const std::wstring& script, int level = 1) {
        vux::RefCounterPtr<TodoTaskInfo> entry(new TodoTaskInfo());
        entry->level = level;
        entry->Id = L"T";
        entry->TaskScript = script;
        return entry;
    }

    // The error text of parsing, empty when it parses.
    static std::wstring ErrorOf(const std::wstring& script, int level = 1) {
        // Only vux::Exception is caught, so any other exception type escapes and fails the calling
        // test instead of turning into a message.
        try {
            ParseTodoScript(Entry(script, level));
        } catch (const vux::Exception& error) {
            return error.GetMessage();
        }
        return std::wstring();
    }
};

// Each row gives a script, its level and the expected parsed fields; color -1 stands for "no
// colour", from which the expected HasColor is derived. The Action column reads 0 for a plain
// build, 1 where the script has UPGRADE and 2 where it has PAINT. Extra spaces between, before or
// after tokens are ignored, and a colour may come before or after PAINT.
TEST_F(TodoTaskTest, ParsedFields) {
    struct Case {
        const wchar_t* script;
        int level;
        int amount, action, color;
        bool hasCategory;
        int category;
        const wchar_t* building;
        // The last two rows swap the order of the NEARBY and FARAWAY clauses and expect the same
        // sets, so clause order does not matter.
        std::set<std::wstring> nearby, faraway;
    };
    // "1 UPGRADE cottage" uses level 6 because the same upgrade at level 1 is rejected in
    // ErrorMessages with "Upgrade is not available at specified level."
    const Case cases[] = {
        {L"3 lodging", 1, 3, 0, -1, true, CategoryLodging, L"", {}, {}},
        {L"3  lodging", 1, 3, 0, -1, true, CategoryLodging, L"", {}, {}},
        {L"  3 lodging  ", 1, 3, 0, -1, true, CategoryLodging, L"", {}, {}},
        {L"2 PAINT red lodging", 1, 2, 2, ColorRed, true, CategoryLodging, L"", {}, {}},
        {L"2 RED PAINT lodging", 1, 2, 2, ColorRed, true, CategoryLodging, L"", {}, {}},
        {L"2 PAINT all", 1, 2, 2, -1, true, CategoryAll, L"", {}, {}},
        {L"1 decadebuilding", 1, 1, 0, -1, false, 0, L"decadebuilding", {}, {}},
        {L"4 cottage", 1, 4, 0, -1, false, 0, L"cottage", {}, {}},
        {L"1 UPGRADE cottage", 6, 1, 1, -1, false, 0, L"cottage", {}, {}},
        {L"1 UPGRADE lodging", 1, 1, 1, -1, true, CategoryLodging, L"", {}, {}},
        {L"2 blue cottage", 1, 2, 0, ColorBlue, false, 0, L"cottage", {}, {}},
        {L"3 lodging NEARBY park FARAWAY kiosk", 1, 3, 0, -1, true, CategoryLodging, L"", {L"park"}, {L"kiosk"}},
        {L"3 lodging FARAWAY kiosk NEARBY park", 1, 3, 0, -1, true, CategoryLodging, L"", {L"park"}, {L"kiosk"}},
    };
    for (const Case& c : cases) {
        // Copies each wide character into a char, which keeps these ASCII-only scripts readable in
        // the failure trace.
        SCOPED_TRACE(std::string(c.script, c.script + std::wcslen(c.script)));
        vux::RefCounterPtr<TodoTaskInfo> entry = Entry(c.script, c.level);
        const vux::RefCounterPtr<TodoTask> task = ParseTodoScript(entry);
        EXPECT_EQ(task->info, entry);
        EXPECT_EQ(task->Amount, c.amount);
        EXPECT_EQ(task->Action, c.action);
        EXPECT_EQ(task->HasColor, c.color != -1);
        EXPECT_EQ(task->Color, c.color);
        EXPECT_EQ(task->HasCategory, c.hasCategory);
        // Category is compared only when one is expected; for building rows the table's 0 is a
        // filler and the task's value is not checked.
        if (c.hasCategory) {
            EXPECT_EQ(task->Category, c.category);
        }
        // A category task reports an empty building name, and a building task reports the
        // lowercase name as written in the script.
        EXPECT_EQ(task->GetBuildingName(), c.building);
        EXPECT_EQ(task->Nearby, c.nearby);
        EXPECT_EQ(task->Faraway, c.faraway);
        // None of these scripts has a second number, so none of them may produce a sub-task.
        EXPECT_FALSE(task->GetSubTask());
    }
}

TEST_F(TodoTaskTest, SubTasks) {
    // A colour narrows the parent's category, copied at the end.
    vux::RefCounterPtr<TodoTask> task = ParseTodoScript(Entry(L"5 lodging 2 red"));
    vux::RefCounterPtr<TodoTask> sub = task->GetSubTask();
    ASSERT_TRUE(sub);
    // Only the top-level task keeps the entry; a sub-task has a null info.
    EXPECT_FALSE(sub->info);
    EXPECT_EQ(sub->Amount, 2);
    EXPECT_TRUE(sub->HasColor);
    EXPECT_EQ(sub->Color, ColorRed);
    // The sub-task names no category of its own ("2 red"), so HasCategory and Category come from
    // the parent's "lodging".
    EXPECT_TRUE(sub->HasCategory);
    EXPECT_EQ(sub->Category, CategoryLodging);

    // A location condition takes the parent's target; sets inherit and stay
    // in alphabetical order; a sub-task may have its own sub-task.
    task = ParseTodoScript(Entry(L"6 PAINT blue lodging NEARBY park 4 NEARBY kiosk 2 cottage FARAWAY fountain"));
    sub = task->GetSubTask();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Amount, 4);
    EXPECT_EQ(sub->Action, TodoTask::kActionPaint);
    EXPECT_EQ(sub->Color, ColorBlue);
    // The sub-task's NEARBY set holds the parent's park plus its own kiosk; being a std::set, it
    // compares in sorted order whatever the script order.
    EXPECT_EQ(sub->Nearby, (std::set<std::wstring>{L"kiosk", L"park"}));
    EXPECT_TRUE(sub->HasCategory);
    const vux::RefCounterPtr<TodoTask> subSub = sub->GetSubTask();
    ASSERT_TRUE(subSub);
    EXPECT_EQ(subSub->Amount, 2);
    EXPECT_EQ(subSub->GetBuildingName(), L"cottage");
    // The sub-sub-task inherits both nearby names from the chain above it and adds its own FARAWAY
    // fountain.
    EXPECT_EQ(subSub->Nearby, (std::set<std::wstring>{L"kiosk", L"park"}));
    EXPECT_EQ(subSub->Faraway, (std::set<std::wstring>{L"fountain"}));
    // Inheritance flows only downward: the fountain named at the deepest level never reaches the
    // top task.
    EXPECT_TRUE(task->Faraway.empty());

    // A sub-task naming a colour of its own with a type of the category.
    task = ParseTodoScript(Entry(L"3 lodging 1 yellow cottage"));
    ASSERT_TRUE(task->GetSubTask());
    EXPECT_EQ(task->GetSubTask()->GetBuildingName(), L"cottage");
    EXPECT_EQ(task->GetSubTask()->Color, ColorYellow);
}

// Messages have the form "'token' at position N: text", where N is the 1-based character offset at
// which the token starts. In "5 lodging 5 red" the text "5 lodging " is 10 characters long, so the
// second "5" is at 11. A tab does not separate tokens ("lodging\tkiosk" is one token). Category
// names and actions must match exactly ("Lodging" and "upgrade" are unknown), while colours are
// recognised in any case ("Blue" is read as a colour and rejected as a second one). An empty
// script and a blank one give different messages.
TEST_F(TodoTaskTest, ErrorMessages) {
    struct Case {
        const wchar_t* script;
        const wchar_t* error;
        // No row sets a level, so every case here is parsed at level 1, where villa and the
        // cottage upgrade are unavailable.
        int level = 1;
    };
    const Case cases[] = {
        {L"", L"Empty script string."},
        {L"3", L"Incomplete todo task script."},
        {L"   ", L"Incomplete todo task script."},
        {L"3 lodging NEARBY", L"Incomplete todo task script."},
        {L"3 PAINT", L"Incomplete todo task script."},
        {L"lodging 3", L"'lodging' at position 1: Numeric value is expected."},
        {L"3 build", L"'build' at position 3: Unknown token."},
        {L"3 Lodging", L"'Lodging' at position 3: Unknown token."},
        {L"3 upgrade lodging", L"'upgrade' at position 3: Unknown token."},
        {L"3 none lodging", L"'none' at position 3: Unknown token."},
        {L"3 lodging\tkiosk", L"'lodging\tkiosk' at position 3: Unknown token."},
        {L"0 lodging", L"'0' at position 1: Positive int value expected."},
        {L"-2 lodging", L"'-2' at position 1: Positive int value expected."},
        {L"5 lodging 5 red", L"'5' at position 11: Value must be less than parent's amount (5)."},
        {L"3 lodging NEARBY 2", L"'2' at position 18: Incomplete location condition."},
        {L"3 red 2", L"'2' at position 7: Numeric value is unexpected here."},
        {L"3 lodging 2 UPGRADE", L"'UPGRADE' at position 13: UPGRADE action is unexpected in subtask definition."},
        {L"3 lodging 2 PAINT", L"'PAINT' at position 13: PAINT action is unexpected in subtask definition."},
        {L"3 lodging UPGRADE", L"'UPGRADE' at position 11: UPGRADE action is unexpected here."},
        {L"3 lodging PAINT", L"'PAINT' at position 11: PAINT action is unexpected here."},
        {L"3 UPGRADE UPGRADE lodging", L"'UPGRADE' at position 11: UPGRADE action is already specified."},
        {L"3 UPGRADE PAINT lodging", L"'PAINT' at position 11: UPGRADE action is already specified."},
        {L"3 PAINT UPGRADE lodging", L"'UPGRADE' at position 9: PAINT action is already specified."},
        {L"3 PAINT red lodging 2 blue", L"'blue' at position 23: Color already specified in parent."},
        {L"3 red Blue lodging", L"'Blue' at position 7: Color already specified."},
        {L"2 lodging red", L"'red' at position 11: Color is unexpected here."},
        {L"3 lodging NEARBY lodging", L"'lodging' at position 18: Category is unexpected in location condition."},
        {L"3 lodging 2 leisure", L"'leisure' at position 13: Category is unexpected in subtask definition."},
        {L"3 cottage lodging", L"'lodging' at position 11: Category is unexpected here."},
        {L"3 all", L"'all' at position 3: Wrong category 'all' for build task."},
        {L"3 UPGRADE recreation", L"'recreation' at position 11: Buildings of the category can't be upgraded."},
        {L"3 PAINT leisure", L"'leisure' at position 9: Buildings of the category can't be re-painted."},
        {L"3 red leisure", L"'leisure' at position 7: Buildings of the category can't be painted."},
        {L"2 decadebuilding", L"'decadebuilding' at position 3: Only 1 can be the amount for decade building task."},
        {L"3 lodging 2 decadebuilding",
         L"'decadebuilding' at position 13: Decade building task cannot have sub-tasks."},
        {L"1 lodging decadebuilding", L"'decadebuilding' at position 11: DecadeBuilding is unexpected here."},
        {L"3 lodging kiosk", L"'kiosk' at position 11: Building ID is unexpected here."},
        {L"3 lodging NEARBY villa", L"'villa' at position 18: Building is not available at specified level."},
        {L"3 lodging NEARBY kiosk FARAWAY kiosk",
         L"'kiosk' at position 32: Building is already specified in NEARBY condition."},
        {L"3 lodging FARAWAY kiosk NEARBY kiosk",
         L"'kiosk' at position 32: Building is already specified in FARAWAY condition."},
        {L"5 lodging NEARBY kiosk 2 FARAWAY kiosk",
         L"'kiosk' at position 34: Building is already specified in parent's NEARBY condition."},
        {L"5 lodging FARAWAY kiosk 2 NEARBY kiosk",
         L"'kiosk' at position 34: Building is already specified in parent's FARAWAY condition."},
        {L"5 lodging NEARBY kiosk 2 NEARBY kiosk",
         L"'kiosk' at position 33: Building is already specified in parent's NEARBY condition."},
        {L"5 lodging FARAWAY kiosk 2 FARAWAY kiosk",
         L"'kiosk' at position 35: Building is already specified in parent's FARAWAY condition."},
        {L"5 lodging 2 park",
         L"'park' at position 13: Subtask building category does not match parent's task category."},
        {L"5 cottage 2 hut", L"'hut' at position 13: Building differs from parent's one."},
        {L"3 villa", L"'villa' at position 3: Building is not available at specified level."},
        {L"3 UPGRADE park", L"'park' at position 11: Upgrade is not possible for the building."},
        {L"3 UPGRADE cottage", L"'cottage' at position 11: Upgrade is not available at specified level."},
        {L"3 PAINT hut", L"'hut' at position 9: Re-paint is not possible for the building."},
        {L"3 red hut", L"'hut' at position 7: Paint is not possible for the building."},
        {L"3 lodging NEARBY NEARBY", L"'NEARBY' at position 18: Duplicate NEARBY tokens."},
        {L"3 lodging FARAWAY FARAWAY", L"'FARAWAY' at position 19: Duplicate FARAWAY tokens."},
        {L"3 lodging NEARBY kiosk NEARBY park", L"'NEARBY' at position 24: NEARBY condition is already specified."},
        {L"3 lodging FARAWAY kiosk FARAWAY park", L"'FARAWAY' at position 25: FARAWAY condition is already specified."},
        {L"3 NEARBY kiosk", L"'NEARBY' at position 3: NEARBY condition is unexpected here."},
        {L"3 lodging FARAWAY NEARBY", L"'NEARBY' at position 19: NEARBY condition is unexpected here."},
        {L"3 lodging NEARBY FARAWAY", L"'FARAWAY' at position 18: FARAWAY condition is unexpected here."},
    };
    // A script that parses yields an empty string, so a case that is wrongly accepted fails as a
    // mismatch against an empty message.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.script, c.level), c.error) << "script: " << vux::WideToUtf8(c.script);
}

TEST_F(TodoTaskTest, AvailabilityFollowsTheLevelYear) {
    // Villa comes in 1925: level 6.
    EXPECT_EQ(ErrorOf(L"3 villa", 5), L"'villa' at position 3: Building is not available at specified level.");
    EXPECT_EQ(ErrorOf(L"3 villa", 6), L"");
    // The cottage upgrade that fails at level 1 is accepted at level 6.
    EXPECT_EQ(ErrorOf(L"3 UPGRADE cottage", 6), L"");
    // Location conditions are checked against the level as well: villa inside NEARBY passes here
    // but fails at level 1.
    EXPECT_EQ(ErrorOf(L"3 lodging NEARBY villa", 6), L"");
}

// Replaces the fixture's catalogue with one entry that has only an internal name "x". Both a
// building lookup ("cottage") and a category lookup ("lodging") then fail. The message carries no
// token position, unlike the script errors.
TEST_F(TodoTaskTest, UnreadableBuildingDescriptions) {
    WriteDataFile("xml/buildings_info.xml",
                  "<buildings_info><Buildings><Building><InternalName>x</InternalName></Building></Buildings>"
                  "</buildings_info>");
    EXPECT_EQ(ErrorOf(L"3 cottage"), L"Failed to load building info: cottage");
    EXPECT_EQ(ErrorOf(L"3 lodging"), L"Failed to load building info: lodging");
}

// Tasks come back in the order of the entries.
TEST_F(TodoTaskTest, LevelTasksInOrder) {
    std::vector<vux::RefCounterPtr<TodoTask>> tasks;
    ParseLevelTodoTasks({Entry(L"3 lodging"), Entry(L"1 decadebuilding")}, tasks);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_TRUE(tasks[0]->HasCategory);
    EXPECT_TRUE(tasks[1]->IsDecadeBuildingTask());
    // A single bad entry makes the whole call throw; what is left in tasks after the throw is not
    // checked.
    EXPECT_THROW(ParseLevelTodoTasks({Entry(L"3 lodging"), Entry(L"x")}, tasks), vux::Exception);
}

} // namespace
} // namespace CityCore
