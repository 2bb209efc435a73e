// The runners of lessons that show a text and wait: the plain lesson, the pause between lessons, the closing lesson,
// the lessons that let a year play out and the one that waits for an empty task queue.
#include "game/screens/tutorial/runners/TextLessonRunners.h"

#include "core/SettingValue.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/tutorial/LessonDisplay.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/city/CityClock.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/work/PlayActor.h"

namespace Tidewell {

// ---------------------------------------------------------------------------------------------------------------
// Simple
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerSimple::Start() {
    ShowLesson(GetLesson(), GetGuard());
    Game().GetTutorMode()->SetLevelHeld(true);
    // The clock stays stopped unless the lesson's "StopTime" is false; it defaults to true.
    Clock().SetStopped(vux::ReadSettingValue<bool>(*GetLesson().Node(), L"StopTime", true));
}

void TutorLessonRunnerSimple::Stop() {
    // Stop undoes Start and more: the skip button stops blinking, the text hides, both kinds of
    // arrow go and the input rules are restored. The level is then released and the clock runs,
    // whatever the lesson had set.
    TutorialGuardScreen& guard = GetGuard();
    guard.SetSkipButtonBlink(false);
    guard.GetTutorScreen().HideText(true);
    guard.GetArrowsScreen().ClearControlArrows();
    guard.GetArrowsScreen().ClearMapArrows();
    RestoreLessonInputRules(guard);
    Game().GetTutorMode()->SetLevelHeld(false);
    Clock().SetStopped(false);
}

// The text counts as closed once the tutor screen is free.
bool TutorLessonRunnerSimple::IsTextClosed() const { return GetGuard().GetTutorScreen().IsFree(); }

bool TutorLessonRunnerSimple::IsFinished() { return IsTextClosed(); }

// ---------------------------------------------------------------------------------------------------------------
// Delay
// ---------------------------------------------------------------------------------------------------------------

TutorLessonRunnerDelay::TutorLessonRunnerDelay(TutorialGuardScreen* guard,
                                               const vux::RefCounterPtr<TutorLesson>& lesson)
    : TutorLessonRunner(guard, lesson), m_remaining(vux::ReadSettingValue<float>(*lesson->Node(), L"Delay", 1.0f)) {}

// The pause shows no text. It stops the clock and applies the lesson's input rules, and
// m_remaining was read once at construction from "Delay", defaulting to 1.0.
void TutorLessonRunnerDelay::Start() {
    Clock().SetStopped(true);
    ApplyLessonInputRules(GetGuard(), GetLesson());
}

void TutorLessonRunnerDelay::Stop() {
    Clock().SetStopped(false);
    RestoreLessonInputRules(GetGuard());
}

// ---------------------------------------------------------------------------------------------------------------
// Tutorial end, goals, empty queue
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerTutorEnd::Start() {
    TutorLessonRunnerSimple::Start();
    // The speed is set after the base Start and is not reset by this runner's Stop.
    Clock().SetSpeed(vux::ReadSettingValue<float>(*GetLesson().Node(), L"TimeSpeedUp", 1.0f));
}

TutorLessonRunnerGoals1::TutorLessonRunnerGoals1(TutorialGuardScreen* guard,
                                                 const vux::RefCounterPtr<TutorLesson>& lesson)
    : TutorLessonRunnerSimple(guard, lesson),
      m_timeSpeedUp(vux::ReadSettingValue<float>(*lesson->Node(), L"TimeSpeedUp", 1.0f)) {}

void TutorLessonRunnerGoals1::Start() {
    TutorLessonRunnerSimple::Start();
    // Unlike the plain lesson, the clock runs while the text is up.
    Clock().SetStopped(false);
}

void TutorLessonRunnerGoals1::Stop() {
    TutorLessonRunnerSimple::Stop();
    // The speed returns to 1 after the base Stop has restarted the clock.
    Clock().SetSpeed(1.0f);
}

bool TutorLessonRunnerGoals1::IsLevelSettled() const {
    const CityCore::CityClock& clock = Clock();
    // A year whose time has reached its length counts as settled, even with no level.
    if (clock.GetYearTime() >= clock.GetYearLength()) return true;
    const vux::RefCounterPtr<CityCore::Level>& level = Game().GetLevel();
    if (!level) return false;
    return level->IsOver() || (level->AreGoalsReached() && level->AreAllTodosDone());
}

void TutorLessonRunnerGoals1::Update(float /*seconds*/) {
    // Once settled, the clock is stopped again on every frame. The speed-up applies only after the
    // text is closed; for example, a "TimeSpeedUp" of 4 sets speed 4 from then on.
    if (IsLevelSettled()) Clock().SetStopped(true);
    if (IsTextClosed()) Clock().SetSpeed(m_timeSpeedUp);
}

bool TutorLessonRunnerGoals1::IsFinished() { return IsLevelSettled() && IsTextClosed(); }

bool TutorLessonRunnerEmptyPlanned::IsFinished() {
    const vux::RefCounterPtr<CityCore::PlayActor>& actor = Game().GetActor();
    // A missing actor counts as an empty queue, so the lesson cannot wait forever.
    return !actor || actor->GetQueue().empty();
}

} // namespace Tidewell
