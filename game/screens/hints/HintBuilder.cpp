// The hint builders' common reads of the running game and the to-do text placeholders.
#include "game/screens/hints/HintBuilder.h"

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "model/buildings/BuildingPredicate.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/LevelGoals.h"

namespace Tidewell {

namespace {

// The display name of a condition's building type; empty without one.
std::wstring ConditionBuildingName(const std::wstring& typeId) {
    // An empty id gives an empty name, so the placeholder of a missing condition is simply
    // removed.
    if (typeId.empty()) return std::wstring();
    return CityCore::BuildingInfoFactory::Instance().GetInfo(typeId)->GetDisplayName();
}

} // namespace

std::wstring HintBuilder::GetHintText(const std::wstring& caseName) const {
    // For example, key BankGoalNotDone and case CanBuild read the text
    // Hints/BankGoalNotDone/CanBuild.
    return vux::GetProjectText(L"Hints/" + m_key + L"/" + caseName);
}

int HintBuilder::GetPermits() const { return GetPlayCity().GetBuildLicense()->GetAvailable(); }

int HintBuilder::GetCurrentYear() const {
    // The first level is the start year itself; each later level adds one year, so level 3 of a
    // start year of 1950 is 1952.
    return CityCore::LevelDescriptionsFactory::Instance().GetStartYear() + GetPlayCity().GetLevelIndex() - 1;
}

double HintBuilder::GetOccupancy() const {
    const CityCore::CityInfo& info = GetPlayCity().GetCityModel()->GetCityInfo();
    // Zero capacity returns 0.0 instead of dividing by zero; 30 guests in 40 places give 75.0.
    if (info.Capacity == 0) return 0.0;
    return static_cast<double>(info.GuestCount) * 100.0 / static_cast<double>(info.Capacity);
}

int HintBuilder::GetStars() const {
    return CityCore::AttractivityToStars(GetPlayCity().GetCityModel()->GetCityInfo().Attractivity);
}

std::int64_t HintBuilder::GetBalance() const { return GetPlayCity().GetBankAccount()->GetBalance(); }

CityCore::Level::TaskList HintBuilder::GetOpenTasks(int action) const {
    CityCore::Level::TaskList tasks;
    GetPlayCity().GetLevel()->GetOpenTodoTasks(tasks, action);
    return tasks;
}

CityCore::Level::BuildingRefs HintBuilder::GetBuildingsOfType(const std::wstring& typeId) const {
    CityCore::Level::BuildingRefs found;
    const CityCore::BuildingTypePredicate isType(typeId);
    // A linear scan of every building that keeps the model's order, which sets the order
    // FindNearbyBuildingWithSpace tries them in.
    for (const auto& building : GetPlayCity().GetCityModel()->GetBuildings()->GetItems())
        if (isType.Matches(*building)) found.push_back(building);
    return found;
}

void HintBuilder::ScrollTo(CityCore::FloatPair point) const {
    m_cityScreen->GetScroller().ScrollTo(CityCore::ScrollMode::Tutor, vux::Vec2F(point.first, point.second));
}

TodoHintBuilder::TodoHintBuilder(CityScreen* cityScreen, std::wstring key) : HintBuilder(cityScreen, std::move(key)) {
    // Read once, at construction, with 4 as the default; the distance grows both the NEARBY search
    // areas and the FARAWAY zones.
    m_nearbyDistance =
        vux::ReadSettingValue<int>(*vux::GetProjectSettings(), L"GameParameters/TodoTasks/NearbyDistance", 4);
}

std::wstring FormatTodoHint(const std::wstring& caseName, const HintBuilder& builder,
                            const vux::RefCounterPtr<CityCore::TodoTask>& task) {
    std::wstring text = builder.GetHintText(caseName);
    // The task must not be null, since it is dereferenced for both condition names.
    vux::ReplaceAllWide(text, L"{BUILDING OF THE TASK}", builder.GetPlayCity().GetLevel()->GetTodoDescription(task));
    vux::ReplaceAllWide(text, L"{NEARBY CONDITION BUILDING}", ConditionBuildingName(task->GetFirstNearby()));
    // Each placeholder is replaced everywhere in the text; a text without it is left as it is.
    vux::ReplaceAllWide(text, L"{FARAWAY CONDITION BUILDING}", ConditionBuildingName(task->GetFirstFaraway()));
    return text;
}

} // namespace Tidewell
