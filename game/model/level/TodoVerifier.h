#pragma once
// Watches one to-do task of the level and decides whether it is done.

#include <string>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "model/city/CityContext.h"
#include "model/level/TodoTask.h"

namespace CityCore {

class TodoVerifier;

class TodoVerifierEventSink {
public:
    // Why the done state changed.
    enum Reason {
        ReasonGeneral = 0,
        ReasonRepainted = 1,     // a counted building took another colour
        ReasonRemoved = 2,       // a counted building was removed
        ReasonFarawayBuilt = 3,  // a FARAWAY building went up near counted ones
        ReasonNearbyRemoved = 4, // a NEARBY partner was removed
    };

    virtual ~TodoVerifierEventSink() = default;
    virtual void DoneChanged(TodoVerifier* /*verifier*/, Reason /*reason*/) {}
    virtual void CountChanged(TodoVerifier* /*verifier*/) {}
};

class TodoVerifier : public virtual vux::RefCounter, public vux::EventSourceT<TodoVerifierEventSink> {
public:
    explicit TodoVerifier(const vux::RefCounterPtr<TodoTask>& task) : m_task(task) {}
    TodoVerifier(const TodoVerifier&) = delete;
    TodoVerifier& operator=(const TodoVerifier&) = delete;

    virtual bool IsDone() const = 0;
    // What the task is about: a display name.
    virtual std::wstring GetDescription() const = 0;
    // The entry's tip text with the count filled in.
    virtual std::wstring GetProgressText() const = 0;

    const vux::RefCounterPtr<TodoTask>& GetTask() const { return m_task; }

protected:
    vux::RefCounterPtr<TodoTask> m_task;
};

// A decade-building verifier for "decadebuilding" tasks, a building verifier
// for all others.
void CreateTodoVerifier(const vux::RefCounterPtr<TodoTask>& task, int levelNumber, CityContext* city,
                        vux::RefCounterPtr<TodoVerifier>& out);

} // namespace CityCore
