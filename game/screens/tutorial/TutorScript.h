#pragma once
// The tutorial script: the ordered lesson list read from the settings tree and the look-ups the guard makes in it.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "game/screens/tutorial/TutorLesson.h"

namespace Tidewell {

using TutorLessonList = std::vector<vux::RefCounterPtr<TutorLesson>>;

inline constexpr const wchar_t* kTutorialScriptPath = L"project/Tutorial/Script";
inline constexpr const wchar_t* kTutorialLessonDelayPath = L"project/Tutorial/LessonDelay";

// Replaces the list by the script's lessons in document order; a lesson with "StartDelay" follows its own delay
// lesson. A missing script gives no lessons.
void LoadTutorialScript(TutorLessonList& lessons);
// The same from given nodes (any of them may be null: an empty node).
void LoadTutorialScript(TutorLessonList& lessons, const vux::RefCounterPtr<vux::SettingsNode>& script,
                        const vux::RefCounterPtr<vux::SettingsNode>& delay,
                        const vux::RefCounterPtr<vux::SettingsNode>& properties);

// Null for an empty list.
vux::RefCounterPtr<TutorLesson> GetFirstLesson(const TutorLessonList& lessons);
// The first lesson whose id equals `id` without a leading "delay_": a saved delay resumes at its lesson.
vux::RefCounterPtr<TutorLesson> FindLessonById(const TutorLessonList& lessons, const std::wstring& id);
// The lesson after `lesson` (the same object); null after the last one or for a lesson not in the list.
vux::RefCounterPtr<TutorLesson> GetNextLesson(const TutorLessonList& lessons, const TutorLesson* lesson);
// 0 for equal ids; else −1 when a lesson with id `a` comes first, +1 when one with id `b` does, 0 when neither is
// in the list.
int CompareLessonOrder(const TutorLessonList& lessons, const std::wstring& a, const std::wstring& b);

// The lesson a game with the saved lesson id plays: the first one for an empty id (a new game), else
// `FindLessonById`; none for "TUTOR_OVER_MARKER" or an id the script lacks.
vux::RefCounterPtr<TutorLesson> FindLessonToResume(const TutorLessonList& lessons, const std::wstring& savedId);
// The lesson id to save once `next` starts: its id when it can be started, else the saved id unchanged (a game saved
// during it resumes at the lesson before it); "TUTOR_OVER_MARKER" when there is no next lesson.
std::wstring NextSavedLessonId(const std::wstring& savedId, const TutorLesson* next);

// True when the id begins with "delay_"; the rest of the id then goes to `rest` when one is given.
bool SplitDelayLessonId(const std::wstring& id, std::wstring* rest = nullptr);
bool IsDelayLesson(const TutorLesson& lesson);

} // namespace Tidewell
