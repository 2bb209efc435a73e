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

// Builds the task through its TaskLoadTag constructor, which leaves price, permits and services
// alone, then fills it from the node.
template <class Task>
vux::RefCounterPtr<PlayTask> LoadTask(LevelContext* city, vux::XmlNode& node,
                                      const vux::RefCounterPtr<Building>& goneStandIn) {
    vux::RefCounterPtr<PlayTask> task(new Task(city, TaskLoadTag{}));
    task->SetGoneBuildingStandIn(goneStandIn);
    task->Load(node);
    task->SetGoneBuildingStandIn(nullptr);
    return task;
}

} // namespace

vux::RefCounterPtr<PlayTask> CreateTaskFromNode(LevelContext* city, vux::XmlNode& node,
                                                const vux::RefCounterPtr<Building>& goneStandIn) {
    // The id is read here only to pick the type; the chosen task's Load reads it again and checks
    // it against its own type name.
    const std::wstring id = ReadRequiredText(node, L"TaskId");
    if (id == BuildTask::kTypeName) return LoadTask<BuildTask>(city, node, goneStandIn);
    if (id == ClickManagementTask::kTypeName) return LoadTask<ClickManagementTask>(city, node, goneStandIn);
    if (id == DemolishTask::kTypeName) return LoadTask<DemolishTask>(city, node, goneStandIn);
    if (id == PaintTask::kTypeName) return LoadTask<PaintTask>(city, node, goneStandIn);
    if (id == UpgradeTask::kTypeName) return LoadTask<UpgradeTask>(city, node, goneStandIn);
    if (id == DecadeBuildingTask::kTypeName) return LoadTask<DecadeBuildingTask>(city, node, goneStandIn);
    // No listed type matched, so the failure names "TaskId".
    node.RaiseMissingChild(L"TaskId");
}

} // namespace CityCore
