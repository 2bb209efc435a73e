#pragma once
// The runners of lessons that show a text and wait: the plain lesson, the pause between lessons, the closing lesson,
// the lessons that let a year play out and the one that waits for an empty task queue.

#include "game/screens/tutorial/runners/TutorLessonRunner.h"

namespace Tidewell {

// Shows the lesson and holds the level's end while its text is up; "StopTime" (default true) stops the city clock.
// Finished when the text is closed.
class TutorLessonRunnerSimple : public TutorLessonRunner {
public:
    using TutorLessonRunner::TutorLessonRunner;

    void Start() override;
    // Blinking, text, arrows, input rules, the level hold and the stopped clock: all undone.
    void Stop() override;
    bool IsFinished() override;

protected:
    bool IsTextClosed() const;
};

// "delay_…": the clock stands and the input rules of the delay hold for "Delay" seconds (default 1).
class TutorLessonRunnerDelay : public TutorLessonRunner {
public:
    TutorLessonRunnerDelay(TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson);

    void Start() override;
    void Stop() override;
    bool IsFinished() override { return m_remaining <= 0.0f; }
    void Update(float seconds) override { m_remaining -= seconds; }

    float GetRemaining() const { return m_remaining; }

private:
    float m_remaining;
};

// "hint": the last lesson; the city clock keeps the speed "TimeSpeedUp" (default 1) after the tutorial.
class TutorLessonRunnerTutorEnd : public TutorLessonRunnerSimple {
public:
    using TutorLessonRunnerSimple::TutorLessonRunnerSimple;

    void Start() override;
};

// "goals1", "goals2": the year plays out with the clock running, "TimeSpeedUp" times as fast once the text is
// closed, until the year is settled (over, or its goals and to-dos done); then the clock stops.
class TutorLessonRunnerGoals1 : public TutorLessonRunnerSimple {
public:
    TutorLessonRunnerGoals1(TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson);

    void Start() override;
    // The speed goes back to 1.
    void Stop() override;
    bool IsFinished() override;
    void Update(float seconds) override;

    bool IsLevelSettled() const;
    float GetTimeSpeedUp() const { return m_timeSpeedUp; }

private:
    float m_timeSpeedUp;
};

// "wait1": finished when the heroine has no task left in her queue.
class TutorLessonRunnerEmptyPlanned : public TutorLessonRunnerSimple {
public:
    using TutorLessonRunnerSimple::TutorLessonRunnerSimple;

    bool IsFinished() override;
};

} // namespace Tidewell
