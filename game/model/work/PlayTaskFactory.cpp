// Re-creating saved play tasks by their "TaskId"
#include "model/work/PlayTaskFactory.h"

#include "model/base/SavedValues.h"
#include "model/work/BuildTask.h"
#include "model/work/ClickManagementTask.h"
#include "model/work/DecadeBuildingTask.h"
#include "model/work/DemolishTask.h"
#include "model/work/PaintTask.h"
#include "model/work/UpgradeTask.h"

namespace CityCore {

namespace {

template <class Task>
vux::RefCounterPtr<PlayTask> LoadTask(LevelContext* city, vux::XmlNode& node) {
    vux::RefCounterPtr<PlayTask> task(new Task(city, TaskLoadTag{}));
    task->Load(node);
    return task;
}

} // namespace

vux::RefCounterPtr<PlayTask> CreateTaskFromNode(LevelContext* city, vux::XmlNode& node) {
    const std::wstring id = ReadRequiredText(node, L"TaskId");
    if (id == BuildTask::kTypeName) return LoadTask<BuildTask>(city, node);
    if (id == ClickManagementTask::kTypeName) return LoadTask<ClickManagementTask>(city, node);
    if (id == DemolishTask::kTypeName) return LoadTask<DemolishTask>(city, node);
    if (id == PaintTask::kTypeName) return LoadTask<PaintTask>(city, node);
    if (id == UpgradeTask::kTypeName) return LoadTask<UpgradeTask>(city, node);
    if (id == DecadeBuildingTask::kTypeName) return LoadTask<DecadeBuildingTask>(city, node);
    node.RaiseMissingChild(L"TaskId");
}

} // namespace CityCore
