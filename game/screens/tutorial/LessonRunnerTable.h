#pragma once
// CreateLessonRunner: the runner class of each lesson id of the tutorial script.

#include "core/RefCounter.h"

namespace Tidewell {

class TutorLesson;
class TutorLessonRunner;
class TutorialGuardScreen;

// Null for a null lesson; ids compare exactly; an id the table does not know runs as a plain text lesson.
vux::RefCounterPtr<TutorLessonRunner> CreateLessonRunner(TutorialGuardScreen* guard,
                                                         const vux::RefCounterPtr<TutorLesson>& lesson);

} // namespace Tidewell
