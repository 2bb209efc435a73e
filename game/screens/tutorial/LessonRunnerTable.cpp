// CreateLessonRunner: the runner class of each lesson id of the tutorial script.
#include "game/screens/tutorial/LessonRunnerTable.h"

#include <functional>
#include <map>
#include <string>

#include "game/screens/tutorial/TutorScript.h"
#include "game/screens/tutorial/runners/ClickLessonRunners.h"
#include "game/screens/tutorial/runners/SceneLessonRunners.h"
#include "game/screens/tutorial/runners/TextLessonRunners.h"

namespace Tidewell {

namespace {

using RunnerPtr = vux::RefCounterPtr<TutorLessonRunner>;
using Factory = std::function<RunnerPtr(TutorialGuardScreen*, const vux::RefCounterPtr<TutorLesson>&)>;

template <class Runner>
Factory Make() {
    return [](TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson) {
        return RunnerPtr(new Runner(guard, lesson));
    };
}

Factory MakeSolved(int level) {
    return [level](TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson) {
        return RunnerPtr(new TutorLessonRunnerSolved(guard, lesson, level));
    };
}

// The lessons about choosing, placing and painting buildings run as text lessons until their own runners exist.
const std::map<std::wstring, Factory>& RunnerTable() {
    static const std::map<std::wstring, Factory> table = {
        {L"nora", Make<TutorLessonRunnerCharacter>()},
        {L"goals1", Make<TutorLessonRunnerGoals1>()},
        {L"solved1", MakeSolved(1)},
        {L"harbor1", Make<TutorLessonRunnerHarbor1>()},
        {L"goals2", Make<TutorLessonRunnerGoals1>()},
        {L"solved2", MakeSolved(2)},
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
    if (IsDelayLesson(*lesson)) return RunnerPtr(new TutorLessonRunnerDelay(guard, lesson));
    const auto& table = RunnerTable();
    const auto it = table.find(lesson->GetId());
    if (it != table.end()) return it->second(guard, lesson);
    return RunnerPtr(new TutorLessonRunnerSimple(guard, lesson));
}

} // namespace Tidewell
