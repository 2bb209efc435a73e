#pragma once
// The shared steps that show a lesson: its text, its arrows and the input it leaves the player.

#include "display/image/Vec2.h"

namespace Tidewell {

class TutorLesson;
class TutorialGuardScreen;

// The text ("Tutorial/<Id>"), the skip buttons' blinking, the stage-0 arrows and the input rules.
void ShowLesson(const TutorLesson& lesson, TutorialGuardScreen& guard);
// All of ShowLesson but the text, for a lesson whose text waits for what it names.
void ShowLessonWithoutText(const TutorLesson& lesson, TutorialGuardScreen& guard);
// The text step alone: the lesson's text in the tutor panel, with its "Time" and its Next as the lesson allows.
// False when the player has read it to its end before, and nothing is shown.
bool ShowLessonText(const TutorLesson& lesson, TutorialGuardScreen& guard);
// Replaces the control arrows by the lesson's arrows of the stage ("Arrow", then "Arrow1" …), moved by `offset` (the
// way the popup they point into has moved); map arrows stay.
void ShowLessonArrows(const TutorLesson& lesson, TutorialGuardScreen& guard, int stage,
                      vux::Vec2F offset = vux::Vec2F(0.0f, 0.0f));
// "BlockKeyboard" makes the guard's keyboard block the only receiver of keys; only the always-allowed and the
// lesson's controls react; only the left mouse button passes; building clicks are restricted to the allowed one.
void ApplyLessonInputRules(TutorialGuardScreen& guard, const TutorLesson& lesson);
// Undoes the four rules, leaving alone a keyboard receiver or mouse filter that is not the guard's.
void RestoreLessonInputRules(TutorialGuardScreen& guard);

} // namespace Tidewell
