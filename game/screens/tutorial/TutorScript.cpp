// Loading the tutorial script into its lesson list and finding lessons in it
#include "game/screens/tutorial/TutorScript.h"

#include <algorithm>
#include <string_view>

#include "core/SettingsLoader.h"
#include "model/city/TutorMode.h"

namespace Tidewell {

void LoadTutorialScript(TutorLessonList& lessons) {
    // All three roots come from the settings tree. Any of them may be absent, which the overload
    // handles.
    LoadTutorialScript(lessons, vux::GetSettingsRoot(kTutorialScriptPath),
                       vux::GetSettingsRoot(kTutorialLessonDelayPath),
                       vux::GetSettingsRoot(TutorLesson::kPropertiesPath));
}

void LoadTutorialScript(TutorLessonList& lessons, const vux::RefCounterPtr<vux::SettingsNode>& script,
                        const vux::RefCounterPtr<vux::SettingsNode>& delay,
                        const vux::RefCounterPtr<vux::SettingsNode>& properties) {
    // The list is emptied even when the script is missing.
    lessons.clear();
    if (!script) return;
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = script->GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> child;
    while (children->Next(child)) {
        // Every child becomes a lesson, whatever its element name.
        vux::RefCounterPtr<TutorLesson> lesson(new TutorLesson(child, properties));
        // The delay lesson is pushed before its lesson. For example, children A (with StartDelay)
        // and B give [delay_A, A, B].
        if (lesson->HasStartDelay())
            lessons.push_back(vux::RefCounterPtr<TutorLesson>(new TutorLesson(delay, lesson->GetId(), properties)));
        lessons.push_back(lesson);
    }
}

vux::RefCounterPtr<TutorLesson> GetFirstLesson(const TutorLessonList& lessons) {
    return lessons.empty() ? vux::RefCounterPtr<TutorLesson>() : lessons.front();
}

vux::RefCounterPtr<TutorLesson> FindLessonById(const TutorLessonList& lessons, const std::wstring& id) {
    // wanted is overwritten only when the id has the prefix, so "delay_A" searches for "A" and "A"
    // searches for itself.
    std::wstring wanted = id;
    SplitDelayLessonId(id, &wanted);
    const auto found = std::find_if(lessons.begin(), lessons.end(),
                                    [&](const vux::RefCounterPtr<TutorLesson>& l) { return l->GetId() == wanted; });
    return found == lessons.end() ? vux::RefCounterPtr<TutorLesson>() : *found;
}

vux::RefCounterPtr<TutorLesson> GetNextLesson(const TutorLessonList& lessons, const TutorLesson* lesson) {
    // Matching is by object identity, not by id.
    const auto found = std::find_if(lessons.begin(), lessons.end(),
                                    [&](const vux::RefCounterPtr<TutorLesson>& l) { return l.Get() == lesson; });
    // A null lesson, one not in the list, and the last lesson all give null.
    if (lesson == nullptr || found == lessons.end() || found + 1 == lessons.end())
        return vux::RefCounterPtr<TutorLesson>();
    return *(found + 1);
}

vux::RefCounterPtr<TutorLesson> FindLessonToResume(const TutorLessonList& lessons, const std::wstring& savedId) {
    return savedId.empty() ? GetFirstLesson(lessons) : FindLessonById(lessons, savedId);
}

std::wstring NextSavedLessonId(const std::wstring& savedId, const TutorLesson* next) {
    // With no next lesson, the tutorial is recorded as over.
    if (next == nullptr) return CityCore::TutorMode::kTutorOverMarker;
    // A lesson that cannot be a starting point leaves the saved id unchanged.
    return next->CanBeStart() ? next->GetId() : savedId;
}

int CompareLessonOrder(const TutorLessonList& lessons, const std::wstring& a, const std::wstring& b) {
    // Equal ids give 0 even when neither id is in the list.
    if (a == b) return 0;
    // The first lesson that matches either id decides. For example, with the list [x, y], a = "y"
    // and b = "x" give 1.
    for (const vux::RefCounterPtr<TutorLesson>& lesson : lessons) {
        if (lesson->GetId() == a) return -1;
        if (lesson->GetId() == b) return 1;
    }
    return 0;
}

bool SplitDelayLessonId(const std::wstring& id, std::wstring* rest) {
    const std::wstring_view prefix = TutorLesson::kDelayPrefix;
    if (!std::wstring_view(id).starts_with(prefix)) return false;
    // rest is written only on a match, so callers can preload it with the full id.
    if (rest != nullptr) *rest = id.substr(prefix.size());
    return true;
}

bool IsDelayLesson(const TutorLesson& lesson) { return SplitDelayLessonId(lesson.GetId()); }

} // namespace Tidewell
