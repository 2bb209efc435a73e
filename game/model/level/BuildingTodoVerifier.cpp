// Counting the buildings that satisfy a to-do task as they are built, painted and removed
#include "model/level/BuildingTodoVerifier.h"

// [SECTION] Helpers
// [SECTION] Construction
// [SECTION] Counting rules
// [SECTION] Events
// [SECTION] Texts
// [SECTION] Queries of the presentation

#include <algorithm>
#include <set>

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "model/base/EnumNames.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/BuildingPredicates.h"
#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

// [SECTION] Helpers

bool IsInUpgradeFamily(const std::wstring& typeName, const std::wstring& name) {
    // The result is true for name itself, for any type reached by following UpgradeWithBuilding
    // forward from name, and for a type that upgrades directly into name. For example, with the
    // chain A→B→C and name B, both C and A match. With name C, A does not match, because only one
    // step backward is checked.
    if (typeName == name) return true;
    BuildingInfoFactory& factory = BuildingInfoFactory::Instance();
    // Forward along the chain; the visited set ends a cyclic chain.
    std::set<std::wstring> visited{name};
    vux::RefCounterPtr<BuildingInfo> step;
    std::wstring current = name;
    // The walk stops at a type that is unknown or cannot be upgraded.
    while (factory.FindInfo(current, step) && step->upgrade.UpgradePossible) {
        current = step->upgrade.UpgradeWithBuilding;
        if (current == typeName) return true;
        if (!visited.insert(current).second) break;
    }
    vux::RefCounterPtr<BuildingInfo> type;
    return factory.FindInfo(typeName, type) && type->upgrade.UpgradePossible &&
           type->upgrade.UpgradeWithBuilding == name;
}

namespace {

float Distance(const Building& a, const Building& b) { return a.GetDistance(b); }

// Buildings are compared by identity, not by type or position.
bool Contains(const BuildingTodoVerifier::BuildingRefs& list, const Building* building) {
    return std::any_of(list.begin(), list.end(),
                       [building](const vux::RefCounterPtr<Building>& item) { return item.Get() == building; });
}

void AppendOnce(BuildingTodoVerifier::BuildingRefs& list, const vux::RefCounterPtr<Building>& building) {
    if (!Contains(list, building.Get())) list.push_back(building);
}

void Remove(BuildingTodoVerifier::BuildingRefs& list, const Building* building) {
    std::erase_if(list, [building](const vux::RefCounterPtr<Building>& item) { return item.Get() == building; });
}

// Unpaintable types only need to be fully built. Paintable ones also need a color other than
// ColorNone.
bool IsFinished(const Building& building) {
    return building.IsFullyBuilt() &&
           (!building.GetInfo()->paint.PaintPossible || building.GetPaintState().Color != ColorNone);
}

} // namespace

// [SECTION] Construction

BuildingTodoVerifier::BuildingTodoVerifier(const vux::RefCounterPtr<TodoTask>& task, CityModelSource* city,
                                           int levelNumber)
    : TodoVerifier(task),
      m_model(city->GetCityModel()),
      m_year(LevelDescriptionsFactory::Instance().GetStartYear() + levelNumber - 1) {
    // The verifier is bound to the year of its level. For example, level 3 with start year 1920
    // counts buildings of 1922.
    Construct();
}

// Used for subtasks, which share the parent's model and year.
BuildingTodoVerifier::BuildingTodoVerifier(const vux::RefCounterPtr<TodoTask>& task,
                                           const vux::RefCounterPtr<CityModel>& model, int year)
    : TodoVerifier(task), m_model(model), m_year(year) {
    Construct();
}

void BuildingTodoVerifier::Construct() {
    // The faraway distance starts equal to the nearby distance, which defaults to 4.
    m_nearbyDistance =
        vux::ReadSettingValue<int>(*vux::GetProjectSettings(), L"GameParameters/TodoTasks/NearbyDistance", 4);
    m_farawayDistance = m_nearbyDistance;
    // Subtasks nest recursively. The parent listens to its subtask's events and caches its done
    // state for IsDone.
    if (m_task->SubTask) {
        m_sub = vux::RefCounterPtr<BuildingTodoVerifier>(new BuildingTodoVerifier(m_task->SubTask, m_model, m_year));
        m_sub->AddEventSink(this);
        m_subDone = m_sub->IsDone();
    }
    // Buildings that already exist are counted once here. After that, only model events change
    // m_counted.
    for (const vux::RefCounterPtr<Building>& building : m_model->GetBuildings()->GetItems())
        if (IsCandidate(*building) && IsLocationSatisfied(*building)) m_counted.push_back(building);
    // The target depends on the size of m_counted, so it is computed after the initial count.
    UpdateTarget();
    // This is the baseline that CountChanged compares the subtask's changes against.
    m_reportedRemaining = GetRemainingCount();
    // The verifier subscribes to the model only after its initial state is built.
    m_model->AddEventSink(this);
}

BuildingTodoVerifier::~BuildingTodoVerifier() {
    m_model->RemoveEventSink(this);
    if (m_sub) m_sub->RemoveEventSink(this);
}

// [SECTION] Counting rules

int BuildingTodoVerifier::YearOf(const Building& building) const {
    // Paint tasks are dated by the end of painting, all other tasks by the start of construction.
    if (m_task->Action == TodoTask::kActionPaint) return building.GetPaintState().PaintEndTime.Year;
    return building.GetBuildState().BuildStartTime.Year;
}

bool BuildingTodoVerifier::IsCandidate(const Building& building) const {
    const TodoTask& task = *m_task;
    // Only finished buildings of the verifier's year qualify.
    if (!IsFinished(building) || YearOf(building) != m_year) return false;
    const bool upgraded = building.GetBuildState().IsUpgrade;
    // Build tasks count only new buildings, and upgrade tasks count only upgrades.
    if (task.Action == TodoTask::kActionBuild && upgraded) return false;
    if (task.Action == TodoTask::kActionUpgrade && !upgraded) return false;
    // CategoryAll accepts any category.
    if (task.HasCategory) {
        if (building.GetCategory() != task.Category && task.Category != CategoryAll) return false;
    } else if (task.Action == TodoTask::kActionUpgrade) {
        // Upgrade tasks by name count the type the named one upgrades into. For example, if "Hut"
        // upgrades to "House", House buildings count. If the named type is unknown, nothing
        // counts.
        vux::RefCounterPtr<BuildingInfo> named;
        if (!BuildingInfoFactory::Instance().FindInfo(task.BuildingName, named) ||
            building.GetTypeId() != named->upgrade.UpgradeWithBuilding)
            return false;
    } else if (task.Action == TodoTask::kActionPaint) {
        // Paint tasks by name accept any member of the named type's upgrade family.
        if (!IsInUpgradeFamily(building.GetTypeId(), task.BuildingName)) return false;
    } else if (building.GetTypeId() != task.BuildingName) {
        return false;
    }
    return !task.HasColor || building.GetPaintState().Color == task.Color;
}

// Each name in Nearby must be matched by some other fully built building closer than
// m_nearbyDistance, with family members counting. Any Faraway-family building closer than
// m_farawayDistance fails at once. Distances are strict: with a distance of 4, a neighbour at
// exactly 4 does not count. Empty Nearby and Faraway sets always pass.
bool BuildingTodoVerifier::IsLocationSatisfied(const Building& building) const {
    std::set<std::wstring> missing = m_task->Nearby;
    for (const vux::RefCounterPtr<Building>& other : m_model->GetBuildings()->GetItems()) {
        if (other.Get() == &building || !other->IsFullyBuilt()) continue;
        const float distance = Distance(*other, building);
        const std::wstring type = other->GetTypeId();
        if (distance < static_cast<float>(m_nearbyDistance))
            std::erase_if(missing, [&type](const std::wstring& name) { return IsInUpgradeFamily(type, name); });
        if (distance < static_cast<float>(m_farawayDistance)) {
            for (const std::wstring& name : m_task->Faraway)
                if (IsInUpgradeFamily(type, name)) return false;
        }
    }
    return missing.empty();
}

// Unlike IsCandidate, this checks only the type or category. Year, state, upgrade families and
// color are ignored.
bool BuildingTodoVerifier::MatchesTarget(const Building& building) const {
    if (m_task->HasCategory) return building.GetCategory() == m_task->Category || m_task->Category == CategoryAll;
    return building.GetTypeId() == m_task->BuildingName;
}

// The candidates are buildings that could still be upgraded or painted to satisfy the task. They
// cap the target of those tasks, while build tasks keep Amount.
void BuildingTodoVerifier::UpdateTarget() {
    const TodoTask& task = *m_task;
    m_candidates.clear();
    if (task.Action == TodoTask::kActionUpgrade) {
        BuildingInfoFactory& factory = BuildingInfoFactory::Instance();
        for (const vux::RefCounterPtr<Building>& building : m_model->GetBuildings()->GetItems()) {
            if (!CanUpgradeBuilding(*building) || !MatchesTarget(*building)) continue;
            vux::RefCounterPtr<BuildingInfo> upgraded;
            // The upgraded type must exist and have an AvailableDecade not later than m_year.
            if (!factory.FindInfo(building->GetInfo()->upgrade.UpgradeWithBuilding, upgraded) ||
                upgraded->AvailableDecade > m_year)
                continue;
            if (task.HasColor && building->GetPaintState().Color != task.Color) continue;
            if (IsLocationSatisfied(*building)) m_candidates.push_back(building);
        }
    } else if (task.Action == TodoTask::kActionPaint) {
        for (const vux::RefCounterPtr<Building>& building : m_model->GetBuildings()->GetItems()) {
            if (!building->IsWorking() || !building->GetInfo()->paint.PaintPossible) continue;
            // Without a color constraint, buildings already painted in this year are not
            // candidates.
            if (!task.HasColor && building->GetPaintState().PaintEndTime.Year == m_year) continue;
            const bool matches = task.HasCategory ? MatchesTarget(*building)
                                                  : IsInUpgradeFamily(building->GetTypeId(), task.BuildingName);
            if (!matches || building->GetPaintState().Color == task.Color) continue;
            if (IsLocationSatisfied(*building)) m_candidates.push_back(building);
        }
    }
    // For example, with Amount 5, 2 counted and 1 candidate, an upgrade task's target becomes 3.
    const int available = static_cast<int>(m_counted.size() + m_candidates.size());
    m_target = task.Action == TodoTask::kActionBuild ? task.Amount : std::min(task.Amount, available);
}

// With a subtask, the cached subtask state must also be done.
bool BuildingTodoVerifier::IsDone() const { return static_cast<int>(m_counted.size()) >= m_target && m_subDone; }

int BuildingTodoVerifier::GetRemainingCount() const {
    const int remaining = std::max(m_target - static_cast<int>(m_counted.size()), 0);
    // Reports the larger outstanding count. For example, 2 left here and 5 left in the subtask
    // gives 5. The result is never negative.
    return m_sub ? std::max(remaining, m_sub->GetRemainingCount()) : remaining;
}

// [SECTION] Events

bool BuildingTodoVerifier::IsCounted(const Building* building) const { return Contains(m_counted, building); }

// Returns whether the building had been counted, which lets the callers choose an event reason.
bool BuildingTodoVerifier::RemoveCounted(const Building* building) {
    const bool counted = IsCounted(building);
    Remove(m_counted, building);
    return counted;
}

// The location scan over every building runs last.
void BuildingTodoVerifier::TryCount(Building* building) {
    if (IsCandidate(*building) && !IsCounted(building) && IsLocationSatisfied(*building))
        m_counted.push_back(vux::RefCounterPtr<Building>(building));
}

// Exact name lookup, so upgrade-family members of the listed names do not match here.
bool BuildingTodoVerifier::IsNearbyType(const std::wstring& typeName) const {
    return m_task->Nearby.count(typeName) != 0;
}

bool BuildingTodoVerifier::IsFarawayType(const std::wstring& typeName) const {
    return m_task->Faraway.count(typeName) != 0;
}

template <class Change>
void BuildingTodoVerifier::HandleEvent(Change change) {
    // The count, remaining and done state are snapshot before the change and compared after.
    // CountChanged fires when the count or remaining changed. DoneChanged fires only when done
    // flips, carrying the reason returned by the change.
    const std::size_t countBefore = m_counted.size();
    const int remainingBefore = GetRemainingCount();
    const bool doneBefore = IsDone();
    const Reason reason = change();
    UpdateTarget();
    m_reportedRemaining = GetRemainingCount();
    if (m_counted.size() != countBefore || m_reportedRemaining != remainingBefore)
        FireEvent(&TodoVerifierEventSink::CountChanged, static_cast<TodoVerifier*>(this));
    if (IsDone() != doneBefore)
        FireEvent(&TodoVerifierEventSink::DoneChanged, static_cast<TodoVerifier*>(this), reason);
}

void BuildingTodoVerifier::Built(CityModel* /*model*/, Building* building) {
    // A new building of a nearby type may complete the location of buildings around it, so those
    // are retried. A new building of a faraway type uncounts counted buildings within range.
    HandleEvent([this, building]() {
        TryCount(building);
        const std::wstring type = building->GetTypeId();
        if (IsNearbyType(type)) {
            for (const vux::RefCounterPtr<Building>& other : m_model->GetBuildings()->GetItems())
                if (Distance(*other, *building) < static_cast<float>(m_nearbyDistance)) TryCount(other.Get());
        }
        bool removed = false;
        if (IsFarawayType(type)) {
            // Iterates over a copy, because RemoveCounted erases from m_counted.
            const BuildingRefs counted = m_counted;
            for (const vux::RefCounterPtr<Building>& other : counted) {
                if (other.Get() != building && Distance(*other, *building) < static_cast<float>(m_farawayDistance))
                    removed = RemoveCounted(other.Get()) || removed;
            }
        }
        return removed ? ReasonFarawayBuilt : ReasonGeneral;
    });
}

void BuildingTodoVerifier::BuildingRemoved(CityModel* /*model*/, Building* building) {
    // The reference keeps the building alive while the handler still reads it, even after
    // RemoveCounted drops it from m_counted.
    const vux::RefCounterPtr<Building> held(building);
    HandleEvent([this, building]() {
        const bool wasCounted = RemoveCounted(building);
        const std::wstring type = building->GetTypeId();
        bool lostPartners = false;
        // Counted buildings near a removed nearby-type building are re-checked. Those that lost
        // their only partner are uncounted.
        if (IsNearbyType(type)) {
            const BuildingRefs counted = m_counted;
            for (const vux::RefCounterPtr<Building>& other : counted) {
                if (Distance(*other, *building) < static_cast<float>(m_nearbyDistance) && !IsLocationSatisfied(*other))
                    lostPartners = RemoveCounted(other.Get()) || lostPartners;
            }
        }
        // Removing a faraway-type building may free the buildings around it, so they are retried.
        if (IsFarawayType(type)) {
            for (const vux::RefCounterPtr<Building>& other : m_model->GetBuildings()->GetItems())
                if (Distance(*other, *building) < static_cast<float>(m_farawayDistance)) TryCount(other.Get());
        }
        // Reason priority: lost partners, then a counted building removed, then general.
        if (lostPartners) return ReasonNearbyRemoved;
        return wasCounted ? ReasonRemoved : ReasonGeneral;
    });
}

void BuildingTodoVerifier::Painted(CityModel* /*model*/, Building* building) {
    // Painting matters only to paint tasks and to tasks with a color constraint.
    if (m_task->Action != TodoTask::kActionPaint && !m_task->HasColor) return;
    HandleEvent([this, building]() {
        bool removed = false;
        // A repaint away from the required color uncounts the building. Any other paint retries
        // it.
        if (m_task->HasColor && building->GetPaintState().Color != m_task->Color)
            removed = RemoveCounted(building);
        else
            TryCount(building);
        return removed ? ReasonRepainted : ReasonGeneral;
    });
}

void BuildingTodoVerifier::DoneChanged(TodoVerifier* verifier, Reason /*reason*/) {
    // Events from any verifier other than this one's own subtask are ignored.
    if (verifier != m_sub.Get()) return;
    const bool doneBefore = IsDone();
    m_subDone = m_sub->IsDone();
    if (IsDone() != doneBefore)
        FireEvent(&TodoVerifierEventSink::DoneChanged, static_cast<TodoVerifier*>(this), ReasonGeneral);
}

void BuildingTodoVerifier::CountChanged(TodoVerifier* verifier) {
    // The event is forwarded only when the combined remaining count differs from the last one
    // reported.
    if (verifier != m_sub.Get() || GetRemainingCount() == m_reportedRemaining) return;
    m_reportedRemaining = GetRemainingCount();
    FireEvent(&TodoVerifierEventSink::CountChanged, static_cast<TodoVerifier*>(this));
}

// [SECTION] Texts

std::wstring BuildingTodoVerifier::GetDescription() const {
    vux::RefCounterPtr<BuildingInfo> type;
    BuildingInfoFactory& factory = BuildingInfoFactory::Instance();
    // For a category task, the name shown is that of the first type in the category, in file
    // order. It is empty when none is found.
    const bool found = m_task->HasCategory ? factory.FindFirst(BuildingCategoryPredicate(m_task->Category), type)
                                           : factory.FindInfo(m_task->BuildingName, type);
    return found ? type->GetDisplayName() : std::wstring();
}

std::wstring BuildingTodoVerifier::GetProgressText() const {
    if (!m_task->info) return std::wstring();
    std::wstring text = m_task->info->GetTipText();
    if (text.find(L"{number}") == std::wstring::npos) return text;
    // When done, the text shows the target (at least 1), otherwise the remaining count. For
    // example, a target of 3 with 1 counted shows 2.
    const int number = IsDone() ? std::max(m_target, 1) : GetRemainingCount();
    vux::ReplaceAllWide(text, L"{number}", vux::FormatGroupedNumber(number, std::wstring()));
    return text;
}

// [SECTION] Queries of the presentation

bool BuildingTodoVerifier::WouldCountType(const BuildingInfo& type) const {
    const TodoTask& task = *m_task;
    // Only build tasks are considered. A nearby or faraway type matters only if a target building
    // of this year exists that it could affect.
    if (task.Action != TodoTask::kActionBuild) return false;
    if ((task.HasCategory && task.Category == type.BuildingCategory) ||
        (!task.HasCategory && task.BuildingName == type.InternalName))
        return true;
    if (!IsNearbyType(type.InternalName) && !IsFarawayType(type.InternalName)) return false;
    for (const vux::RefCounterPtr<Building>& building : m_model->GetBuildings()->GetItems())
        if (YearOf(*building) == m_year && MatchesTarget(*building)) return true;
    return false;
}

// For placing a target type in area, the family neighbours in range are sorted: nearby ones become
// partners, and faraway ones become violators and are taken out of the partners. Results are
// appended to the lists without clearing them.
void BuildingTodoVerifier::CollectPlacementPartners(const BuildingInfo& type, const vux::RectI& area,
                                                    BuildingRefs& partners, BuildingRefs& violators) const {
    const TodoTask& task = *m_task;
    if (task.Action != TodoTask::kActionBuild) return;
    const bool matches = task.HasCategory ? (task.Category == type.BuildingCategory || task.Category == CategoryAll)
                                          : task.BuildingName == type.InternalName;
    if (!matches) return;
    for (const vux::RefCounterPtr<Building>& building : m_model->GetBuildings()->GetItems()) {
        const std::wstring typeId = building->GetTypeId();
        const float distance = GetRectDistance(building->GetFootprint(), area);
        const auto inFamily = [&typeId](const std::set<std::wstring>& names) {
            return std::any_of(names.begin(), names.end(),
                               [&typeId](const std::wstring& name) { return IsInUpgradeFamily(typeId, name); });
        };
        if (inFamily(task.Nearby) && distance < static_cast<float>(m_nearbyDistance)) AppendOnce(partners, building);
        if (inFamily(task.Faraway) && distance < static_cast<float>(m_farawayDistance)) {
            Remove(partners, building.Get());
            AppendOnce(violators, building);
        }
    }
}

// The reverse query: placing a nearby or faraway type in area. The affected buildings are the
// target buildings of this year that are within range.
void BuildingTodoVerifier::CollectConditionPartners(const BuildingInfo& type, const vux::RectI& area,
                                                    BuildingRefs& partners, BuildingRefs& violators) const {
    const TodoTask& task = *m_task;
    const auto inFamily = [&type](const std::set<std::wstring>& names) {
        return std::any_of(names.begin(), names.end(),
                           [&type](const std::wstring& name) { return IsInUpgradeFamily(type.InternalName, name); });
    };
    const bool nearbyType = inFamily(task.Nearby);
    const bool farawayType = inFamily(task.Faraway);
    if (!nearbyType && !farawayType) return;
    for (const vux::RefCounterPtr<Building>& building : m_model->GetBuildings()->GetItems()) {
        if (YearOf(*building) != m_year || !MatchesTarget(*building)) continue;
        const float distance = GetRectDistance(building->GetFootprint(), area);
        if (nearbyType && distance < static_cast<float>(m_nearbyDistance)) AppendOnce(partners, building);
        if (farawayType && distance < static_cast<float>(m_farawayDistance)) {
            Remove(partners, building.Get());
            AppendOnce(violators, building);
        }
    }
}

bool BuildingTodoVerifier::GetBrokenFarawayBuildings(const BuildingInfo& type, const vux::RectI& area,
                                                     BuildingRefs& out) const {
    // Lists the counted buildings that a faraway type placed in area would uncount. The type is
    // matched by exact name.
    if (!IsFarawayType(type.InternalName)) return false;
    bool found = false;
    for (const vux::RefCounterPtr<Building>& building : m_counted) {
        if (GetRectDistance(building->GetFootprint(), area) < static_cast<float>(m_farawayDistance)) {
            AppendOnce(out, building);
            found = true;
        }
    }
    return found;
}

bool BuildingTodoVerifier::IsCountedByBuildTask(const Building& building) const {
    // True only while the count does not exceed the target. For example, with a target of 3 and 4
    // counted, every building returns false.
    return m_task->Action == TodoTask::kActionBuild && IsCounted(&building) &&
           static_cast<int>(m_counted.size()) <= m_target;
}

bool BuildingTodoVerifier::IsCountedByColorTask(const Building& building) const {
    // Same rule as IsCountedByBuildTask, for tasks with a color constraint.
    return m_task->HasColor && IsCounted(&building) && static_cast<int>(m_counted.size()) <= m_target;
}

void BuildingTodoVerifier::CollectTargetBuildings(BuildingRefs& out) const {
    const TodoTask& task = *m_task;
    for (const vux::RefCounterPtr<Building>& building : m_model->GetBuildings()->GetItems()) {
        // The size is checked before each building, so at most two are appended, and fewer if out
        // already holds buildings.
        if (out.size() > 1) break;
        // Unfinished buildings and buildings being demolished are skipped.
        if (!IsFinished(*building) || building->GetDemolishState().DemolishProgress > 0.0f) continue;
        bool matches = false;
        if (task.HasCategory)
            matches = building->GetCategory() == task.Category || task.Category == CategoryAll;
        else if (task.Action == TodoTask::kActionPaint)
            matches = IsInUpgradeFamily(building->GetTypeId(), task.BuildingName);
        else
            matches = building->GetTypeId() == task.BuildingName;
        if (!matches) continue;
        // Buildings that already have the required color are skipped.
        if (task.Action == TodoTask::kActionPaint && task.HasColor && building->GetPaintState().Color == task.Color)
            continue;
        out.push_back(building);
    }
}

} // namespace CityCore
