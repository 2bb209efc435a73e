#pragma once
// One parsed to-do task of a level: how many buildings, which action, colour,
// category or type, where they must stand, and a narrower sub-task. Parsed
// from the short task script of a to-do entry.

#include <set>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/RefCounter.h"
#include "model/base/EnumNames.h"
#include "model/content/LevelDescription.h"

namespace CityCore {

class TodoTask : public virtual vux::RefCounter {
public:
    static constexpr int kActionBuild = 0;
    static constexpr int kActionUpgrade = 1;
    static constexpr int kActionPaint = 2;
    static constexpr const wchar_t* kDecadeBuilding = L"decadebuilding";

    std::wstring GetBuildingName() const { return BuildingName; }
    vux::RefCounterPtr<TodoTask> GetSubTask() const { return SubTask; }
    bool HasTarget() const { return Amount >= 1 && (HasCategory || !BuildingName.empty()); }
    bool IsDecadeBuildingTask() const { return BuildingName == kDecadeBuilding; }
    // The location conditions as the build marker shows them: whether there
    // is one, and its alphabetically first building type.
    bool HasNearby() const { return !Nearby.empty(); }
    bool HasFaraway() const { return !Faraway.empty(); }
    std::wstring GetFirstNearby() const { return Nearby.empty() ? std::wstring() : *Nearby.begin(); }
    std::wstring GetFirstFaraway() const { return Faraway.empty() ? std::wstring() : *Faraway.begin(); }

    vux::RefCounterPtr<TodoTaskInfo> info;
    int Amount = -1;
    int Action = kActionBuild;
    bool HasColor = false;
    BuildingColor Color = ColorNone;
    bool HasCategory = false;
    BuildingCategory Category = CategoryLodging;
    std::wstring BuildingName;
    std::set<std::wstring> Nearby;
    std::set<std::wstring> Faraway;
    vux::RefCounterPtr<TodoTask> SubTask;
};

// A script error names the token and its position (from 1).
class TodoScriptError : public vux::Exception {
public:
    TodoScriptError(const std::wstring& token, std::size_t position, const std::wstring& message);
};

// Parses the entry's script; throws on an empty or faulty script.
vux::RefCounterPtr<TodoTask> ParseTodoScript(const vux::RefCounterPtr<TodoTaskInfo>& entry);
// Parses every entry in order and appends the tasks.
void ParseLevelTodoTasks(const std::vector<vux::RefCounterPtr<TodoTaskInfo>>& entries,
                         std::vector<vux::RefCounterPtr<TodoTask>>& tasks);

} // namespace CityCore
