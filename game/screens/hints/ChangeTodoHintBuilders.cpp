// The upgrade and paint to-do hints.
#include "game/screens/hints/ChangeTodoHintBuilders.h"

#include "game/screens/hints/HintBuildingHighlightHandler.h"

namespace Tidewell {

void ChangeTodoHintBuilder::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) {
    text.clear();
    const CityCore::Level::TaskList tasks = GetOpenTasks(m_action);
    if (tasks.empty()) return;
    CityCore::Level::BuildingRefs candidates;
    // Only the first open task of the action is used; the level lists the buildings it could apply
    // to, and with none the hint stays empty and no handler is set.
    GetPlayCity().GetLevel()->GetTodoTaskBuildings(tasks.front(), candidates);
    if (candidates.empty()) return;
    // One candidate gives the OneCandidate case, two or more ManyCandidates; in both the first
    // candidate is the one highlighted.
    text = FormatTodoHint(candidates.size() == 1 ? L"OneCandidate" : L"ManyCandidates", *this, tasks.front());
    handler = new HintBuildingHighlightHandler(candidates.front().Get(), GetCityScreen());
}

} // namespace Tidewell
