#pragma once
// The player's side of the city: the walking character, the queue of tasks
// the player has ordered, and the running of one task after the other. The
// running task stays at the front of the queue and counts toward its size.

#include <deque>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/ValueTypes.h"
#include "model/city/PlayTaskQueue.h"
#include "model/level/Level.h"
#include "model/level/LevelContext.h"
#include "model/work/ActorGirl.h"
#include "model/work/PlayTask.h"

namespace CityCore {

class BuildingInfo;
class DecadeBuilding;
class PlayActor;

class PlayActorEventSink {
public:
    virtual ~PlayActorEventSink() = default;
    virtual void TasksReloaded(PlayActor* /*actor*/) {}
    virtual void QueueFull(PlayActor* /*actor*/) {}
    virtual void TaskAdded(PlayActor* /*actor*/, int /*index*/) {}
    virtual void TaskRemoved(PlayActor* /*actor*/, vux::RefCounterPtr<PlayTask> /*task*/) {}
    virtual void TaskMoved(PlayActor* /*actor*/, int /*index*/) {}
    // A finished building has waited too long for the player's colour.
    virtual void ColorChoiceOverdue(PlayActor* /*actor*/, PlayTask* /*task*/) {}
};

class PlayActor : public virtual vux::RefCounter,
                  public vux::EventSourceT<PlayActorEventSink>,
                  public vux::XmlSerializable,
                  public LevelEventSink,
                  public PlayTaskQueue {
public:
    static constexpr int kDefaultMaxPlannedTasks = 5;
    static constexpr float kDefaultColorReminderInterval = 120.0f;

    using TaskPtr = vux::RefCounterPtr<PlayTask>;
    using Queue = std::deque<TaskPtr>;

    explicit PlayActor(LevelContext* city);
    ~PlayActor() override;
    PlayActor(const PlayActor&) = delete;
    PlayActor& operator=(const PlayActor&) = delete;

    // Orders of the player and the running game. Each is refused with
    // QueueFull when the queue holds the maximum, the running task included.
    void AddBuildTask(const vux::RefCounterPtr<BuildingInfo>& type, IntPair cell);
    void AddPaintTask(const vux::RefCounterPtr<Building>& building, BuildingColor color);
    void AddUpgradeTask(const vux::RefCounterPtr<Building>& building);
    // Cancels the building's other planned tasks first, so the order can
    // take their places.
    void AddDemolishTask(const vux::RefCounterPtr<Building>& building);
    void AddClickManagementTask(const vux::RefCounterPtr<Building>& building, ClickManagementKind kind);
    bool AddDecadeBuildingTask(const vux::RefCounterPtr<DecadeBuilding>& building);
    // Appends without the capacity check.
    void Enqueue(const TaskPtr& task);

    // The player's cancel: refused for the running task, for a task that has
    // made progress (it would leave a building half done) and for tasks that
    // refuse it themselves.
    bool CancelTask(const TaskPtr& task);
    // Cancels, forced, each task on the building that is not under way and
    // accepts it, giving its price back.
    void CancelTasksOfBuilding(const Building& building);
    // For a building that leaves the city: cancels its tasks as above, then
    // drops the rest, the running one included, without refund.
    void RemoveTasksOfBuilding(const Building& building);
    void ClearTasks();

    bool HasDemolishTaskFor(const Building& building) const override;
    bool HasUpgradeTaskFor(const Building& building) const override;
    bool HasPaintTaskFor(const Building& building) const;
    bool HasDecadeBuildingTask() const;
    int CountClickManagementTasks() const override;

    void Update(float dt);
    void PromoteOverdueTasks();
    void RebuildRoadMap();

    const Queue& GetQueue() const { return m_queue; }
    int GetTaskCount() const { return static_cast<int>(m_queue.size()); }
    const TaskPtr& GetRunningTask() const { return m_runningTask; }
    const vux::RefCounterPtr<ActorGirl>& GetGirl() const { return m_girl; }
    int GetMaxPlannedTasks() const { return m_maxPlannedTasks; }
    bool IsTaskFinished() const { return m_taskFinished; }

    // Her own walk around the block, until it ends or a task starts.
    bool IsWandering() const { return m_wandering; }
    void SetWandering(bool wandering) { m_wandering = wandering; }
    // Set by the presentation: she first walks back onto whole cell
    // coordinates; cleared on arrival and when a task starts.
    bool IsReturningToCell() const { return m_returnToCell; }
    void SetReturnToCell(bool returnToCell) { m_returnToCell = returnToCell; }

    float GetColorReminderInterval() const override { return m_colorReminderInterval; }
    float GetColorReminderTimer() const override { return m_colorReminderTimer; }
    void SetColorReminderTimer(float seconds) override { m_colorReminderTimer = seconds; }
    void FireColorChoiceOverdue(PlayTask* task) override;

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    void LevelStarted(Level* level) override;
    void DecadeChanged(Level* level) override;

private:
    // The common rule of every order: refuse when full, else create and append.
    template <class Make>
    bool AddIfRoom(Make make);
    // The running task, or a task with work of its own done: neither may be
    // cancelled.
    bool IsUnderWay(const TaskPtr& task) const;
    void RemoveAt(std::size_t index);
    void HandOutQueueNumbers();
    void StartTaskWalk();
    // Load of a saved order whose building the city no longer has: the order
    // is dropped, with its price back when the building's type is known from
    // the upgrade (among the tasks loaded so far) that replaced it, and the
    // log names it.
    void DropGoneOrder(vux::XmlNode& node, const vux::Guid& gone, const Queue& loaded);

    LevelContext* m_city;
    vux::RefCounterPtr<Level> m_level;
    int m_maxPlannedTasks = kDefaultMaxPlannedTasks;
    Queue m_queue;
    TaskPtr m_runningTask;
    vux::RefCounterPtr<ActorGirl> m_girl;
    bool m_taskFinished = false;
    bool m_wandering = false;
    bool m_returnToCell = false;
    float m_colorReminderInterval = kDefaultColorReminderInterval;
    float m_colorReminderTimer = 0.0f;
};

} // namespace CityCore
