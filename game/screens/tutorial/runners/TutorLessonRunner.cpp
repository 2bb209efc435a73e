// Tidewell::TutorLessonRunner: the watch over one lesson of the tutorial, from its start to its stop.
#include "game/screens/tutorial/runners/TutorLessonRunner.h"

#include "display/window/MouseOverInfo.h"
#include "game/screens/GameScreen.h"
#include "game/screens/tutorial/LessonDisplay.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/city/CityClock.h"
#include "model/play/PlayCity.h"
#include "model/work/ClickManagementTask.h"
#include "model/work/PlayActor.h"
#include "model/work/PlayTask.h"

namespace Tidewell {

// Only stores the two; the guard is a raw pointer that every accessor dereferences, so it must
// stay alive and non-null for as long as the runner is used.
TutorLessonRunner::TutorLessonRunner(TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson)
    : m_guard(guard), m_lesson(lesson) {}

TutorLessonRunner::~TutorLessonRunner() = default;

bool TutorLessonRunner::IsClickDenied(const vux::MouseOverInfo& info) {
    if (info.Stamp == vux::DrawStamp{}) return true;
    const std::wstring& name = info.Claimant;
    if (name == L"ChoicePanel" || name == L"MouseBlockPanel" || name == L"TutorPanelImage") return true;
    // Any other claimant, including "TutorNext" of a skippable lesson, is allowed.
    return name == L"TutorNext" && !m_lesson->IsSkippable();
}

void TutorLessonRunner::ShowText() { ShowLessonText(*m_lesson, *m_guard); }

CityCore::PlayCity& TutorLessonRunner::Game() const { return m_guard->GetGame(); }

// There is no null check, so the city must already have a clock when a runner asks for it.
CityCore::CityClock& TutorLessonRunner::Clock() const { return *Game().GetClock(); }

vux::RefCounterPtr<CityCore::Building> FindClickTaskBuilding(const TutorLessonRunner& runner) {
    // Tasks are tried in queue order, and the first click-management task with a click request
    // wins, even if its building is null.
    const vux::RefCounterPtr<CityCore::PlayActor>& actor = runner.GetGuard().GetGame().GetActor();
    if (!actor) return nullptr;
    for (const CityCore::PlayActor::TaskPtr& task : actor->GetQueue()) {
        if (task->GetClickRequest() == nullptr) continue;
        // Only a click-management task answers a call.
        if (auto* click = dynamic_cast<CityCore::ClickManagementTask*>(task.Get())) return click->GetBuilding();
    }
    // Reached with no heroine, an empty queue or no matching task.
    return nullptr;
}

} // namespace Tidewell
