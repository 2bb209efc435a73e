// Parsing a level's to-do task script into tasks and sub-tasks, with errors naming the token
#include "model/level/TodoTask.h"

#include "core/Conversions.h"
#include "model/base/EnumNames.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/BuildingPredicates.h"
#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

// The stored position counts from 0 and is shown from 1: a token at index 0 reads "position 1".
TodoScriptError::TodoScriptError(const std::wstring& token, std::size_t position, const std::wstring& message)
    : vux::Exception(L"'" + token + L"' at position " + std::to_wstring(position + 1) + L": " + message) {}

namespace {

enum Condition { ConditionNearby = 0, ConditionFaraway = 1 };

// Any value other than ConditionNearby names FARAWAY.
const wchar_t* ConditionName(int condition) { return condition == ConditionNearby ? L"NEARBY" : L"FARAWAY"; }

class ScriptParser {
public:
    // Level 1 maps to the start year, each further level adds a year; IsAvailable compares this
    // year with a type's AvailableDecade.
    ScriptParser(const std::wstring& script, int level)
        : m_script(script), m_year(LevelDescriptionsFactory::Instance().GetStartYear() + level - 1) {}

    vux::RefCounterPtr<TodoTask> ParseTask(TodoTask* parent);

private:
    [[noreturn]] void Fail(const std::wstring& message) const { throw TodoScriptError(m_token, m_tokenStart, message); }

    // Only the space character separates tokens; a tab stays part of a token.
    void SkipSpaces() {
        while (m_position < m_script.size() && m_script[m_position] == L' ') ++m_position;
    }

    void NextToken() {
        // Called right after SkipSpaces, so the token is never empty while text remains.
        m_tokenStart = m_position;
        while (m_position < m_script.size() && m_script[m_position] != L' ') ++m_position;
        m_token = m_script.substr(m_tokenStart, m_position - m_tokenStart);
    }

    // True while a NEARBY or FARAWAY keyword waits for its building name.
    bool IsPending() const { return m_pending[ConditionNearby] || m_pending[ConditionFaraway]; }

    static void CopyTarget(TodoTask& task, const TodoTask& from) {
        task.HasCategory = from.HasCategory;
        task.Category = from.Category;
        task.BuildingName = from.BuildingName;
    }

    // A colour named by a sub-task narrows the parent's own target.
    static void InheritTargetForColor(TodoTask& task, const TodoTask* parent) {
        // Only when the colour is the sub-task's own: with "5 <type> 2 red" the sub-task takes the
        // parent's type and becomes two red ones of it.
        if (!task.HasTarget() && task.HasColor && parent != nullptr && !parent->HasColor) CopyTarget(task, *parent);
    }

    // An unknown name returns false so the other rules may still claim the token; a failed load is
    // rethrown with the name.
    bool FindType(const std::wstring& name, vux::RefCounterPtr<BuildingInfo>& info) const {
        try {
            return BuildingInfoFactory::Instance().FindInfo(name, info);
        } catch (const vux::Exception&) {
            throw vux::Exception(L"Failed to load building info: " + name);
        }
    }

    bool IsAvailable(const BuildingInfo& info) const { return m_year >= info.AvailableDecade; }

    bool RuleNumber(TodoTask& task, TodoTask* parent);
    bool RuleAction(TodoTask& task, const TodoTask* parent);
    bool RuleColor(TodoTask& task, const TodoTask* parent);
    bool RuleCategory(TodoTask& task, const TodoTask* parent);
    bool RuleDecadeBuilding(TodoTask& task, const TodoTask* parent);
    bool RuleBuilding(TodoTask& task, const TodoTask* parent);
    bool RuleCondition(TodoTask& task, const TodoTask* parent, int condition);

    const std::wstring& m_script;
    int m_year;
    std::size_t m_position = 0;
    std::size_t m_tokenStart = 0;
    std::wstring m_token;
    // Which keyword waits for its building, and which building each condition of the task being
    // parsed has named; ParseTask saves and resets both around a sub-task.
    bool m_pending[2] = {false, false};
    std::wstring m_conditionBuilding[2];
};

// The first number is the amount; a later one starts a sub-task.
bool ScriptParser::RuleNumber(TodoTask& task, TodoTask* parent) {
    int number = 0;
    // A non-number lets the other rules try, unless the amount is still missing: a script must
    // begin with its amount.
    if (!ParseWholeInt(m_token, number)) {
        if (task.Amount == -1) Fail(L"Numeric value is expected.");
        return false;
    }
    if (task.Amount == -1) {
        if (number <= 0) Fail(L"Positive int value expected.");
        // A sub-task must ask for strictly fewer buildings than its parent, so 5 allows 1 to 4.
        if (parent != nullptr && number >= parent->Amount)
            Fail(L"Value must be less than parent's amount (" + std::to_wstring(parent->Amount) + L").");
        task.Amount = number;
        return true;
    }
    if (IsPending()) Fail(L"Incomplete location condition.");
    InheritTargetForColor(task, parent);
    if (!task.HasTarget()) Fail(L"Numeric value is unexpected here.");
    // The sub-task takes the rest of the script, this number included.
    m_position = m_tokenStart;
    task.SubTask = ParseTask(&task);
    return true;
}

bool ScriptParser::RuleAction(TodoTask& task, const TodoTask* parent) {
    int action = 0;
    if (m_token == L"UPGRADE")
        action = TodoTask::kActionUpgrade;
    else if (m_token == L"PAINT")
        action = TodoTask::kActionPaint;
    else
        return false;
    // Actions belong only to a top-level task, before its target, and only once since Action
    // starts as build.
    if (parent != nullptr) Fail(m_token + L" action is unexpected in subtask definition.");
    if (task.HasTarget()) Fail(m_token + L" action is unexpected here.");
    if (task.Action == TodoTask::kActionUpgrade) Fail(L"UPGRADE action is already specified.");
    if (task.Action == TodoTask::kActionPaint) Fail(L"PAINT action is already specified.");
    task.Action = action;
    return true;
}

bool ScriptParser::RuleColor(TodoTask& task, const TodoTask* parent) {
    int color = ColorNone;
    // Names are compared in lower case; ColorNone is not a colour token.
    if (!ParseColorName(vux::ToLowerWide(m_token), color) || color == ColorNone) return false;
    if (parent != nullptr && parent->HasColor) Fail(L"Color already specified in parent.");
    if (task.HasColor) Fail(L"Color already specified.");
    if (task.HasTarget()) Fail(L"Color is unexpected here.");
    task.Color = static_cast<BuildingColor>(color);
    task.HasColor = true;
    return true;
}

bool ScriptParser::RuleCategory(TodoTask& task, const TodoTask* parent) {
    int parsed = 0;
    if (!ParseBuildingCategory(m_token, parsed)) return false;
    const auto category = static_cast<BuildingCategory>(parsed);
    if (IsPending()) Fail(L"Category is unexpected in location condition.");
    if (parent != nullptr) Fail(L"Category is unexpected in subtask definition.");
    if (task.HasTarget()) Fail(L"Category is unexpected here.");
    // Whether types of the category can be upgraded or painted comes from statistics over every
    // matching type; category "all" skips those checks but is refused for building.
    CategoryStatisticsOperation statistics;
    try {
        BuildingInfoFactory::Instance().ForEachMatching(BuildingCategoryPredicate(category), statistics);
    } catch (const vux::Exception&) {
        throw vux::Exception(L"Failed to load building info: " + m_token);
    }
    const bool all = category == CategoryAll;
    if (task.Action == TodoTask::kActionBuild && all) Fail(L"Wrong category 'all' for build task.");
    if (task.Action == TodoTask::kActionUpgrade && !all && !statistics.UpgradePossible)
        Fail(L"Buildings of the category can't be upgraded.");
    if (task.Action == TodoTask::kActionPaint && !all && !statistics.PaintPossible)
        Fail(L"Buildings of the category can't be re-painted.");
    if (task.HasColor && !all && !statistics.PaintPossible) Fail(L"Buildings of the category can't be painted.");
    task.HasCategory = true;
    task.Category = category;
    return true;
}

bool ScriptParser::RuleDecadeBuilding(TodoTask& task, const TodoTask* parent) {
    if (m_token != TodoTask::kDecadeBuilding) return false;
    if (parent != nullptr) Fail(L"Decade building task cannot have sub-tasks.");
    // Also fails while no amount has been read, since Amount is still -1.
    if (task.Amount != 1) Fail(L"Only 1 can be the amount for decade building task.");
    if (task.HasTarget()) Fail(L"DecadeBuilding is unexpected here.");
    task.HasCategory = false;
    task.BuildingName = TodoTask::kDecadeBuilding;
    return true;
}

bool ScriptParser::RuleBuilding(TodoTask& task, const TodoTask* parent) {
    vux::RefCounterPtr<BuildingInfo> info;
    if (!FindType(m_token, info)) return false;

    // After the target, a building name only completes a waiting condition; before it, the name is
    // the target.
    if (task.HasTarget()) {
        if (!IsPending()) Fail(L"Building ID is unexpected here.");
        if (!IsAvailable(*info)) Fail(L"Building is not available at specified level.");
        // At most one condition can wait, as RuleCondition refuses the other while one does.
        const int self = m_pending[ConditionNearby] ? ConditionNearby : ConditionFaraway;
        const int other = 1 - self;
        std::set<std::wstring>& selfSet = self == ConditionNearby ? task.Nearby : task.Faraway;
        const std::set<std::wstring>& otherSet = other == ConditionNearby ? task.Nearby : task.Faraway;
        // A building may not stand in both conditions, whether named in this task or inherited
        // from the parent's sets.
        if (m_token == m_conditionBuilding[other])
            Fail(std::wstring(L"Building is already specified in ") + ConditionName(other) + L" condition.");
        if (otherSet.count(m_token) != 0)
            Fail(std::wstring(L"Building is already specified in parent's ") + ConditionName(other) + L" condition.");
        if (selfSet.count(m_token) != 0)
            Fail(std::wstring(L"Building is already specified in parent's ") + ConditionName(self) + L" condition.");
        m_conditionBuilding[self] = m_token;
        // The set started as a copy of the parent's, so a sub-task adds to the parent's
        // conditions.
        selfSet.insert(m_token);
        return true;
    }

    // A sub-task's type must fall within the parent's category or equal the parent's type.
    if (parent != nullptr && parent->HasCategory && parent->Category != info->BuildingCategory)
        Fail(L"Subtask building category does not match parent's task category.");
    if (parent != nullptr && !parent->HasCategory && !parent->BuildingName.empty() &&
        parent->BuildingName != info->InternalName)
        Fail(L"Building differs from parent's one.");
    if (!IsAvailable(*info)) Fail(L"Building is not available at specified level.");
    if (task.Action == TodoTask::kActionUpgrade) {
        if (!info->upgrade.UpgradePossible) Fail(L"Upgrade is not possible for the building.");
        vux::RefCounterPtr<BuildingInfo> upgraded;
        // Upgrading needs the upgraded type to be known and available in the level's year as well.
        if (!FindType(info->upgrade.UpgradeWithBuilding, upgraded) || !IsAvailable(*upgraded))
            Fail(L"Upgrade is not available at specified level.");
    }
    if (task.Action == TodoTask::kActionPaint && !info->paint.PaintPossible)
        Fail(L"Re-paint is not possible for the building.");
    if (task.HasColor && !info->paint.PaintPossible) Fail(L"Paint is not possible for the building.");
    task.HasCategory = false;
    task.BuildingName = info->InternalName;
    return true;
}

bool ScriptParser::RuleCondition(TodoTask& task, const TodoTask* parent, int condition) {
    if (m_token != ConditionName(condition)) return false;
    const std::wstring name = ConditionName(condition);
    if (m_pending[condition]) Fail(L"Duplicate " + name + L" tokens.");
    if (!m_conditionBuilding[condition].empty()) Fail(name + L" condition is already specified.");
    // A sub-task given only a condition narrows the parent's target, which it takes over here.
    if (!task.HasTarget() && parent != nullptr) CopyTarget(task, *parent);
    if (!task.HasTarget() || m_pending[1 - condition]) Fail(name + L" condition is unexpected here.");
    m_pending[condition] = true;
    return true;
}

// A sub-task inherits colour, action and both condition sets; the parent's waiting state is
// restored at the end so the parent's own final check sees it.
vux::RefCounterPtr<TodoTask> ScriptParser::ParseTask(TodoTask* parent) {
    vux::RefCounterPtr<TodoTask> task(new TodoTask());
    if (parent != nullptr) {
        task->HasColor = parent->HasColor;
        task->Color = parent->Color;
        task->Action = parent->Action;
        task->Nearby = parent->Nearby;
        task->Faraway = parent->Faraway;
    }
    const bool savedPending[2] = {m_pending[0], m_pending[1]};
    const std::wstring savedBuildings[2] = {m_conditionBuilding[0], m_conditionBuilding[1]};
    m_pending[0] = m_pending[1] = false;
    m_conditionBuilding[0].clear();
    m_conditionBuilding[1].clear();

    SkipSpaces();
    while (m_position < m_script.size()) {
        NextToken();
        if (RuleNumber(*task, parent) || RuleAction(*task, parent) || RuleColor(*task, parent) ||
            RuleCategory(*task, parent) || RuleDecadeBuilding(*task, parent) || RuleBuilding(*task, parent)) {
            // While a condition waits, every rule but RuleBuilding fails, so in practice this
            // clears a condition that a building has just completed.
            m_pending[0] = m_pending[1] = false;
        } else if (!RuleCondition(*task, parent, ConditionNearby) && !RuleCondition(*task, parent, ConditionFaraway)) {
            Fail(L"Unknown token.");
        }
        SkipSpaces();
    }

    InheritTargetForColor(*task, parent);
    // Thrown without a token, since the script simply ended too early.
    if (!task->HasTarget() || IsPending()) throw vux::Exception(L"Incomplete todo task script.");

    m_pending[0] = savedPending[0];
    m_pending[1] = savedPending[1];
    m_conditionBuilding[0] = savedBuildings[0];
    m_conditionBuilding[1] = savedBuildings[1];
    return task;
}

} // namespace

vux::RefCounterPtr<TodoTask> ParseTodoScript(const vux::RefCounterPtr<TodoTaskInfo>& entry) {
    if (!entry || entry->TaskScript.empty()) throw vux::Exception(L"Empty script string.");
    ScriptParser parser(entry->TaskScript, entry->level);
    vux::RefCounterPtr<TodoTask> task = parser.ParseTask(nullptr);
    // Only the top task carries the entry; sub-tasks leave info empty.
    task->info = entry;
    return task;
}

void ParseLevelTodoTasks(const std::vector<vux::RefCounterPtr<TodoTaskInfo>>& entries,
                         std::vector<vux::RefCounterPtr<TodoTask>>& tasks) {
    // The first faulty entry throws and stops the loop; tasks appended before it stay in the
    // vector.
    for (const vux::RefCounterPtr<TodoTaskInfo>& entry : entries) tasks.push_back(ParseTodoScript(entry));
}

} // namespace CityCore
