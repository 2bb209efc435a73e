/*
 * Answers the play task queue's questions from public fields that a test sets directly, and
 * records colour-choice overdue calls in order so the test can check them afterwards. Each
 * override reads or writes only its own field, and nothing else changes state.
 */
#pragma once
// A stand-in for the actor's task queue: counts and answers set by the test,
// colour reminders recorded.

#include <set>
#include <vector>

#include "model/city/PlayTaskQueue.h"

namespace CityCore::test {

class FakeTaskQueue : public PlayTaskQueue {
public:
    int CountClickManagementTasks() const override { return clickTasks; }
    // Buildings are matched by address, so only the exact object inserted into the set counts, not
    // an equal copy.
    bool HasDemolishTaskFor(const Building& building) const override { return demolished.count(&building) != 0; }
    bool HasUpgradeTaskFor(const Building& building) const override { return upgraded.count(&building) != 0; }
    float GetColorReminderInterval() const override { return reminderInterval; }
    float GetColorReminderTimer() const override { return reminderTimer; }
    void SetColorReminderTimer(float seconds) override { reminderTimer = seconds; }
    // Each call appends, keeping duplicates and call order; the pointers are stored but not owned.
    void FireColorChoiceOverdue(PlayTask* task) override { overdue.push_back(task); }

    int clickTasks = 0;
    std::set<const Building*> demolished;
    std::set<const Building*> upgraded;
    float reminderInterval = 120.0f;
    float reminderTimer = 0.0f;
    std::vector<PlayTask*> overdue;
};

} // namespace CityCore::test
