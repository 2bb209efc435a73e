// CreateLessonRunner: the runner class of each lesson id of the tutorial script.
#include "game/screens/tutorial/LessonRunnerTable.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "game/screens/tutorial/TutorScript.h"
#include "game/screens/tutorial/runners/ChangeLessonRunners.h"
#include "game/screens/tutorial/runners/ClickLessonRunners.h"
#include "game/screens/tutorial/runners/MenuLessonRunners.h"
#include "game/screens/tutorial/runners/PlaceLessonRunners.h"
#include "game/screens/tutorial/runners/SceneLessonRunners.h"
#include "game/screens/tutorial/runners/TextLessonRunners.h"

namespace Tidewell {

namespace {

using RunnerPtr = vux::RefCounterPtr<TutorLessonRunner>;
using Factory = std::function<RunnerPtr(TutorialGuardScreen*, const vux::RefCounterPtr<TutorLesson>&)>;

template <class Runner>
Factory Make() {
    // The lambda captures nothing; each call builds a fresh Runner for that guard and lesson.
    return [](TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson) {
        return RunnerPtr(new Runner(guard, lesson));
    };
}

// The lessons that see a year out, with the level of that year.
const std::map<std::wstring, int>& YearEndLessons() {
    // A function-local static, built on the first call. Level 0 is the "not year-end" answer
    // below, so every level listed here must be nonzero.
    static const std::map<std::wstring, int> lessons = {{L"solved1", 1}, {L"solved2", 2}};
    return lessons;
}

Factory MakeSolved(const wchar_t* id) {
    // `at` throws std::out_of_range for an id missing from YearEndLessons; both callers pass
    // listed ids. The level is read once, when the table is built, and captured by value.
    const int level = YearEndLessons().at(id);
    return [level](TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson) {
        return RunnerPtr(new TutorLessonRunnerSolved(guard, lesson, level));
    };
}

const std::map<std::wstring, Factory>& RunnerTable() {
    static const std::map<std::wstring, Factory> table = {
        {L"nora", Make<TutorLessonRunnerCharacter>()},
        {L"todos", Make<TutorLessonRunnerBungalow1>()},
        {L"bungalow2", Make<TutorLessonRunnerBungalow2>()},
        {L"bungalow3", Make<TutorLessonRunnerBungalow3>()},
        {L"bungalow4", Make<TutorLessonRunnerBungalow4>()},
        {L"bungalow5", Make<TutorLessonRunnerHotel1>()},
        {L"lifeguard1", Make<TutorLessonRunnerLifeguard1>()},
        {L"lifeguard2", Make<TutorLessonRunnerLifeguard2>()},
        {L"lifeguard3", Make<TutorLessonRunnerLifeguard3>()},
        {L"goals1", Make<TutorLessonRunnerGoals1>()},
        {L"solved1", MakeSolved(L"solved1")},
        {L"diner1", Make<TutorLessonRunnerDiner1>()},
        {L"diner2", Make<TutorLessonRunnerDiner2>()},
        {L"diner3", Make<TutorLessonRunnerHotel1>()},
        {L"lection5", Make<TutorLessonRunnerDiner3>()},
        {L"recreation1", Make<TutorLessonRunnerRecreation1>()},
        {L"harbor1", Make<TutorLessonRunnerHarbor1>()},
        {L"goals2", Make<TutorLessonRunnerGoals1>()},
        {L"solved2", MakeSolved(L"solved2")},
        {L"bungalow7", Make<TutorLessonRunnerBungalow7>()},
        {L"paint", Make<TutorLessonRunnerPaint>()},
        {L"hotel2", Make<TutorLessonRunnerHotel2>()},
        {L"faraway1", Make<TutorLessonRunnerFarawayNearby>()},
        {L"bungalow8", Make<TutorLessonRunnerBungalow8>()},
        {L"park1", Make<TutorLessonRunnerBuildPlaceAndColor>()},
        {L"wait1", Make<TutorLessonRunnerEmptyPlanned>()},
        {L"cm1", Make<TutorLessonRunnerCm1>()},
        {L"cm2", Make<TutorLessonRunnerCm2>()},
        {L"hint", Make<TutorLessonRunnerTutorEnd>()},
    };
    return table;
}

} // namespace

vux::RefCounterPtr<TutorLessonRunner> CreateLessonRunner(TutorialGuardScreen* guard,
                                                         const vux::RefCounterPtr<TutorLesson>& lesson) {
    if (!lesson) return nullptr;
    // The delay check comes before the table, so a delay lesson gets TutorLessonRunnerDelay even
    // when its id is listed.
    if (IsDelayLesson(*lesson)) return RunnerPtr(new TutorLessonRunnerDelay(guard, lesson));
    const auto& table = RunnerTable();
    // std::map lookup on std::wstring is exact and case-sensitive, so "Nora" does not match
    // "nora".
    const auto it = table.find(lesson->GetId());
    if (it != table.end()) return it->second(guard, lesson);
    return RunnerPtr(new TutorLessonRunnerSimple(guard, lesson));
}

int YearEndLessonLevel(const TutorLesson& lesson) {
    // For example, "solved2" gives 2 and "goals2" gives 0.
    const auto it = YearEndLessons().find(lesson.GetId());
    return it == YearEndLessons().end() ? 0 : it->second;
}

vux::RefCounterPtr<TutorLesson> FindYearEndLesson(const TutorLessonList& lessons, const TutorLesson& lesson,
                                                  int& level) {
    // The level is reset first so a null result always comes with level 0.
    level = 0;
    // The start is found by address, not by id. A lesson that is not this very object in the list
    // leaves `it` at end, so the loop never runs and null comes back.
    auto it = std::find_if(lessons.begin(), lessons.end(),
                           [&](const vux::RefCounterPtr<TutorLesson>& each) { return each.Get() == &lesson; });
    for (; it != lessons.end(); ++it) {
        level = YearEndLessonLevel(**it);
        // Lessons [goals1, solved1, diner1] searched from goals1 give level 0 and then 1 at
        // solved1, which is returned with level 1.
        if (level != 0) return *it;
    }
    return nullptr;
}

} // namespace Tidewell
