#pragma once
// Tidewell::TutorLessonRunner: the watch over one lesson of the tutorial, from its start to its stop.

#include "core/RefCounter.h"
#include "game/screens/tutorial/TutorLesson.h"

namespace vux {
struct MouseOverInfo;
} // namespace vux

namespace CityCore {
class Building;
class CityClock;
class PlayCity;
} // namespace CityCore

namespace Tidewell {

class TutorialGuardScreen;

// The guard calls Start once, then Update and IsFinished every frame, then Stop exactly once, when the lesson is
// finished, skipped or interrupted. Stop undoes every effect Start and later steps made on the game.
class TutorLessonRunner : public virtual vux::RefCounter {
public:
    // Reads the runner's keys from the lesson's node; every effect waits for Start.
    TutorLessonRunner(TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson);
    ~TutorLessonRunner() override;
    TutorLessonRunner(const TutorLessonRunner&) = delete;
    TutorLessonRunner& operator=(const TutorLessonRunner&) = delete;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsFinished() = 0;
    virtual void Update(float seconds) { (void)seconds; }
    // Whether a released click on what the mouse is over earns the guard's "denied" marker: nothing under the
    // mouse, the panels that only block ("ChoicePanel", "MouseBlockPanel", "TutorPanelImage"), or "TutorNext" of a
    // lesson that may not be skipped.
    virtual bool IsClickDenied(const vux::MouseOverInfo& info);
    // Puts what the lesson says now back into the tutor's balloon (after a hint spoke over it): its text.
    virtual void ShowText();

    TutorialGuardScreen& GetGuard() const { return *m_guard; }
    TutorLesson& GetLesson() const { return *m_lesson; }
    const vux::RefCounterPtr<TutorLesson>& GetLessonPtr() const { return m_lesson; }

protected:
    CityCore::PlayCity& Game() const;
    CityCore::CityClock& Clock() const;

private:
    TutorialGuardScreen* m_guard;
    vux::RefCounterPtr<TutorLesson> m_lesson;
};

// The building of the first queued task of the heroine that answers a click-management call, or null.
vux::RefCounterPtr<CityCore::Building> FindClickTaskBuilding(const TutorLessonRunner& runner);

} // namespace Tidewell
