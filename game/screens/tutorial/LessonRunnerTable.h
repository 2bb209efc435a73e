#pragma once
// CreateLessonRunner: the runner class of each lesson id of the tutorial script.

#include "core/RefCounter.h"
#include "game/screens/tutorial/TutorScript.h"

namespace Tidewell {

class TutorLesson;
class TutorLessonRunner;
class TutorialGuardScreen;

// Null for a null lesson; ids compare exactly; an id the table does not know runs as a plain text lesson.
vux::RefCounterPtr<TutorLessonRunner> CreateLessonRunner(TutorialGuardScreen* guard,
                                                         const vux::RefCounterPtr<TutorLesson>& lesson);

// The level whose end the lesson sees out ("solved1" 1, "solved2" 2), 0 for every other lesson.
int YearEndLessonLevel(const TutorLesson& lesson);
// The first lesson from `lesson` on (itself included) that sees a year out, or null; its level goes to `level`.
vux::RefCounterPtr<TutorLesson> FindYearEndLesson(const TutorLessonList& lessons, const TutorLesson& lesson,
                                                  int& level);

} // namespace Tidewell
