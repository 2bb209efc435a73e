// The automatic-hint generators and their once-per-run marks.
#include "game/cityview/AutoHintGenerator.h"

#include "model/buildings/Building.h"
#include "model/buildings/BuildingStates.h"
#include "model/city/CityModel.h"
#include "model/level/Disaster.h"
#include "model/level/Level.h"
#include "model/level/LevelGoals.h"
#include "model/work/PlayActor.h"
#include "model/work/PlayTask.h"

namespace Tidewell {

namespace {

// Demolish mode and a running hurricane keep the advice for later.
bool IsQuietTime(const CityCore::PlayCity& city) {
    // Demolish mode alone is enough. Otherwise the time is quiet only when a disaster exists and
    // its hurricane list is non-empty; a null disaster does not make it quiet.
    if (city.IsDemolishMode()) return true;
    const vux::RefCounterPtr<CityCore::Disaster>& disaster = city.GetDisaster();
    return disaster && !disaster->GetHurricanes().empty();
}

// Returns the id only while the caller's flag is false, and sets that flag. Every later call with
// the same flag returns empty, so the flag alone decides "once".
std::wstring Once(bool& shown, const wchar_t* id) {
    if (shown) return std::wstring();
    shown = true;
    return id;
}

} // namespace

// Each mark is a function-local static, so it lasts for the whole process. In this code it is set
// only through Once and is never reset.
bool& AutoHintMarks::ToDoDoneNoMainGoalsShown() {
    static bool shown = false;
    return shown;
}

bool& AutoHintMarks::MissingBuildLicenseShown() {
    static bool shown = false;
    return shown;
}

bool& AutoHintMarks::AfterTornadoShown() {
    static bool shown = false;
    return shown;
}

bool& AutoHintMarks::ServiceCallShown() {
    static bool shown = false;
    return shown;
}

bool IsQueueBlockedByService(const CityCore::PlayCity& city) {
    const CityCore::PlayActor* actor = city.GetActor().Get();
    // A job is blocked only with something behind it. This needs an actor that has no running task
    // and at least two queued tasks.
    if (actor == nullptr || actor->GetRunningTask() || actor->GetQueue().size() < 2) return false;
    const CityCore::PlayTask& first = *actor->GetQueue().front();
    const CityCore::BuildingClickState* click = first.GetClickRequest();
    // The front task must carry a click request that is still pending and must be unable to start;
    // a task without a click request never counts.
    return click != nullptr && click->IsPending() && !first.CanStart();
}

// All three must hold. Example: 3 stars falling to 2, capacity going from 40 to 48 and relax
// capacity 45 gives true; with relax capacity 50 it gives false.
bool IsAttractivityDropFromBeds(const CityCore::CityInfo& previous, const CityCore::CityInfo& now) {
    return CityCore::AttractivityToStars(now.Attractivity) < CityCore::AttractivityToStars(previous.Attractivity) &&
           now.Capacity > previous.Capacity && now.Capacity > now.RelaxCapacity;
}

std::wstring AutoHintGeneratorServiceCall::NextHintId() {
    // Once the mark is set, the early return skips reading the building's click state. When the
    // mark is clear, Once sets it here.
    if (AutoHintMarks::ServiceCallShown() || !m_building->GetClickState().IsPending()) return std::wstring();
    return Once(AutoHintMarks::ServiceCallShown(), L"ServiceCall");
}

std::wstring AutoHintGeneratorServiceBlocksQueue::NextHintId() {
    if (IsQuietTime(*m_playCity) || !IsQueueBlockedByService(*m_playCity)) return std::wstring();
    return L"ServiceBlocksQueue";
}

std::wstring AutoHintGeneratorAttractivityDropped::NextHintId() {
    if (IsQuietTime(*m_playCity)) return std::wstring();
    const float attractivity = m_playCity->GetCityModel()->GetCityInfo().Attractivity;
    // The stars are recomputed on every call, so the id repeats while they stay below
    // m_previousStars. Equal or higher stars give empty.
    if (CityCore::AttractivityToStars(attractivity) >= m_previousStars) return std::wstring();
    return L"AttractivityDropped";
}

std::wstring AutoHintGeneratorToDoDoneNoMainGoals::NextHintId() {
    if (IsQuietTime(*m_playCity) || AutoHintMarks::ToDoDoneNoMainGoalsShown()) return std::wstring();
    const vux::RefCounterPtr<CityCore::Level>& level = m_playCity->GetLevel();
    if (!level || !level->AreAllTodosDone() || level->IsSolved()) return std::wstring();
    return Once(AutoHintMarks::ToDoDoneNoMainGoalsShown(), L"ToDoDoneNoMainGoals");
}

std::wstring AutoHintGeneratorNegativeProfit::NextHintId() {
    // A generator made while profit was already negative stays silent for its whole life. A profit
    // of exactly 0 gives no hint.
    if (m_alreadyNegative || IsQuietTime(*m_playCity)) return std::wstring();
    if (m_playCity->GetCityModel()->GetCityInfo().Profit >= 0) return std::wstring();
    return L"NegativeProfit";
}

// There is no city condition here: the first call in the process returns the id, and every later
// call returns empty.
std::wstring AutoHintMissingBuildLicense::NextHintId() {
    return Once(AutoHintMarks::MissingBuildLicenseShown(), L"MissingBuildLicense");
}

std::wstring AutoHintGeneratorAfterTornado::NextHintId() {
    return Once(AutoHintMarks::AfterTornadoShown(), L"AfterTornado");
}

} // namespace Tidewell
