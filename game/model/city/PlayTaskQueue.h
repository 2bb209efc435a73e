#pragma once
// What the play tasks and the building office need of the player's actor and
// its planned-task queue. The actor implements it and registers itself with
// the running game; without one the queue counts as empty.

namespace CityCore {

class Building;
class PlayTask;

class PlayTaskQueue {
public:
    virtual ~PlayTaskQueue() = default;

    // Over the whole queue, the running task included.
    virtual int CountClickManagementTasks() const = 0;
    virtual bool HasDemolishTaskFor(const Building& building) const = 0;
    virtual bool HasUpgradeTaskFor(const Building& building) const = 0;

    // Reminders for a colour choice the player keeps us waiting for: the
    // interval, and a timer that counts down while tasks run.
    virtual float GetColorReminderInterval() const = 0;
    virtual float GetColorReminderTimer() const = 0;
    virtual void SetColorReminderTimer(float seconds) = 0;
    // Fires the actor's ColorChoiceOverdue for the (build) task.
    virtual void FireColorChoiceOverdue(PlayTask* task) = 0;
};

} // namespace CityCore
