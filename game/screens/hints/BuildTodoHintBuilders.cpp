// The build to-do hints: which case of permits and free space the one open task (or the first of many) is in.
#include "game/screens/hints/BuildTodoHintBuilders.h"

#include "game/screens/hints/FreeSpaceTarget.h"
#include "game/screens/hints/HintBuildingHighlightHandler.h"

namespace Tidewell {

namespace {

// Any count above zero picks the "NotZero" case; zero or a negative count picks "Zero".
const wchar_t* PermitsCase(int permits) { return permits > 0 ? L"NotZeroBuildingPermits" : L"ZeroBuildingPermits"; }

} // namespace

// Applies only with two or more open build tasks. The free-space test covers any task, but the
// text is formatted for the first one.
void HintBuilderManyOpenedBuild::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    const CityCore::Level::TaskList tasks = GetOpenTasks(CityCore::TodoTask::kActionBuild);
    if (tasks.size() < 2) return;
    text = FormatTodoHint(FreeSpaceForAny(*this) ? PermitsCase(GetPermits()) : L"NoFreeSpace", *this, tasks.front());
}

// Applies only to a single open task with neither a nearby nor a faraway condition. Free space is
// checked for that task alone.
void HintBuilderOneOpenedBuildWOConditions::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    const CityCore::Level::TaskList tasks = GetOpenTasks(CityCore::TodoTask::kActionBuild);
    if (tasks.size() != 1) return;
    const CityCore::TodoTask& task = *tasks.front();
    if (task.HasNearby() || task.HasFaraway()) return;
    text = FormatTodoHint(FreeSpaceForTask(*this, task) ? PermitsCase(GetPermits()) : L"NoFreeSpace", *this,
                          tasks.front());
}

// Applies to a single task with a nearby condition whose faraway condition matches m_withFaraway.
// A nearby building with room comes first. Failing that, an existing nearby-type building without
// room is named and highlighted. With none built, more than one permit leads to the free-space
// check for the nearby type. Example: 1 permit and no nearby building gives
// "NearbyNotBuildBuildingPermits01".
void HintBuilderOneOpenedBuildWithNearby::GetHint(std::wstring& text,
                                                  vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) {
    text.clear();
    const CityCore::Level::TaskList tasks = GetOpenTasks(CityCore::TodoTask::kActionBuild);
    if (tasks.size() != 1) return;
    const CityCore::TodoTask& task = *tasks.front();
    if (!task.HasNearby() || task.HasFaraway() != m_withFaraway) return;

    const int permits = GetPermits();
    std::wstring caseName;
    vux::RefCounterPtr<CityCore::Building> target = FindNearbyBuildingWithSpace(*this, task);
    if (target) {
        caseName = permits > 0 ? L"NearbyBuildNotZeroBuildingPermits" : L"NearbyBuildZeroBuildingPermits";
    } else {
        const CityCore::Level::BuildingRefs nearby = GetBuildingsOfType(task.GetFirstNearby());
        if (!nearby.empty()) {
            target = nearby.front();
            caseName = L"NearbyBuildNoFreeSpace";
        } else if (permits > 1) {
            caseName = FreeSpaceForType(*this, task.GetFirstNearby()) ? L"NearbyNotBuildBuildingPermits2"
                                                                      : L"NearbyNotBuildBuildingPermits2NoFreeSpace";
        } else {
            caseName = L"NearbyNotBuildBuildingPermits01";
        }
    }
    text = FormatTodoHint(caseName, *this, tasks.front());
    // A building is highlighted only in the two cases that found one.
    if (target) handler = new HintBuildingHighlightHandler(target.Get(), GetCityScreen());
}

// Applies to a single faraway-only task and stays silent once a building of the faraway type
// exists. With no permits the zero case wins without any space check.
void HintBuilderOneOpenedBuildWithFaraway::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    const CityCore::Level::TaskList tasks = GetOpenTasks(CityCore::TodoTask::kActionBuild);
    if (tasks.size() != 1) return;
    const CityCore::TodoTask& task = *tasks.front();
    if (!task.HasFaraway() || task.HasNearby()) return;
    if (!GetBuildingsOfType(task.GetFirstFaraway()).empty()) return;
    const wchar_t* caseName = L"ZeroBuildingPermits";
    if (GetPermits() > 0)
        caseName = FreeSpaceForTask(*this, task) ? L"NotZeroBuildingPermits" : L"NotZeroBuildingPermitsNoFreeSpace";
    text = FormatTodoHint(caseName, *this, tasks.front());
}

} // namespace Tidewell
