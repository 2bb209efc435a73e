// The level in play: set-up, goals, to-do queries, the end of the level, persistence and events
#include "model/level/Level.h"

#include <algorithm>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/XmlValue.h"
#include "model/base/SavedValues.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/ExpertBonus.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/BuildingTodoVerifier.h"
#include "model/level/DecadeBuildingTodoVerifier.h"
#include "model/level/TodoTask.h"

namespace CityCore {

namespace {

// Renders a flag as "1" or "0" for the log lines.
const wchar_t* Flag(bool value) { return value ? L"1" : L"0"; }

// Far above any city's guests; a saved count beyond it is damage, and the goals
// computed from it stay within an int.
constexpr int kMaxSavedGuests = 10'000'000;

} // namespace

// Reads the tax rate, the expert date and the minimum bank-account goal percentage from the
// project settings, each with a default, before the level is set.
Level::Level(CityContext* city, int levelIndex)
    : m_city(city), m_bankAccount(city->GetBankAccount()), m_cityModel(city->GetCityModel()) {
    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    m_taxPercentRate = vux::ReadSettingValue<std::int64_t>(*project, L"GameParameters/Gameplay/TaxPercentRate",
                                                           kDefaultTaxPercentRate);
    m_expertDate = ExpertDate::Parse(project->GetValue(L"GameParameters/Gameplay/ExpertDate", std::wstring()));
    m_minBankAccountPercentGoal = vux::ReadSettingValue<std::int64_t>(
        *project, L"GameParameters/GameGoals/MinBankAccountPercentGoal", kDefaultMinBankAccountPercentGoal);
    // A freshly constructed level starts at try 1; Load overwrites this from the save.
    TryCounter = 1;
    // SetLevel throws for an unknown index; subscribing only afterwards means a failed
    // construction leaves no sink registered, since the destructor would not run to remove it.
    SetLevel(levelIndex);
    m_bankAccount->AddEventSink(this);
    m_cityModel->AddEventSink(this);
}

Level::~Level() {
    // Unsubscribes from each verifier before releasing them, matching the subscriptions SetLevel
    // made.
    DropVerifiers();
    m_bankAccount->RemoveEventSink(this);
    m_cityModel->RemoveEventSink(this);
}

void Level::SetLevel(int levelIndex) {
    vux::RefCounterPtr<LevelDescription> description =
        LevelDescriptionsFactory::Instance().GetLoader().FindLevel(levelIndex);
    // The unknown index is reported before anything has been changed, so the level keeps its
    // previous state.
    if (!description) {
        std::wostringstream message;
        message << L"No level with index: " << levelIndex << L".";
        vux::ThrowException(message);
    }
    // Everything is built before anything is replaced: a faulty script
    // leaves the level as it was.
    TaskList tasks;
    ParseLevelTodoTasks(description->TodoList, tasks);
    std::vector<vux::RefCounterPtr<TodoVerifier>> verifiers;
    for (const auto& task : tasks) {
        vux::RefCounterPtr<TodoVerifier> verifier;
        CreateTodoVerifier(task, levelIndex, m_city, verifier);
        verifiers.push_back(verifier);
    }

    m_description = description;
    // Snapshot of guests, balance, non-negative daily profit and attractivity at the moment the
    // level is set; every goal getter computes from this snapshot, not from the live values.
    start = ReadCityValues();
    Bonus = 0;
    Tax = 0;
    LevelSolved = false;
    ExpertPoint = false;
    NewspaperDue = false;
    StartPopupDue = false;
    EndingReached = false;
    // The old verifiers are unsubscribed before the new ones are subscribed, so the level listens
    // to exactly the current set.
    DropVerifiers();
    m_verifiers = std::move(verifiers);
    for (const auto& verifier : m_verifiers) verifier->AddEventSink(this);
}

void Level::DropVerifiers() {
    for (const auto& verifier : m_verifiers) verifier->RemoveEventSink(this);
    m_verifiers.clear();
}

void Level::Start(int levelIndex) {
    // Taken before SetLevel changes the index, so DecadeChanged fires only when the new level lies
    // in another decade, and always after LevelStarted.
    const int previousDecade = GetDecade();
    SetLevel(levelIndex);
    FireEvent(&LevelEventSink::LevelStarted, this);
    if (DecadeOfLevel(levelIndex) != previousDecade) FireEvent(&LevelEventSink::DecadeChanged, this);
}

int Level::GetDecade() const { return DecadeOfLevel(GetLevelIndex()); }

LevelStartValues Level::ReadCityValues() const {
    const CityInfo& info = m_cityModel->GetCityInfo();
    LevelStartValues values;
    values.guests = info.GuestCount;
    values.bankAccount = m_bankAccount->GetBalance();
    values.dailyProfit = info.GetNonNegativeProfit();
    values.attractivity = info.Attractivity;
    return values;
}

int Level::GetGuestsGoal() const { return ComputeGuestsGoal(*m_description, start); }

std::int64_t Level::GetBankAccountGoal() const {
    return ComputeBankAccountGoal(*m_description, start, m_minBankAccountPercentGoal);
}

float Level::GetAttractivityGoal() const { return ComputeAttractivityGoal(*m_description, start); }

bool Level::HasDailyIncomeGoal() const { return m_description->HasDailyIncome; }

std::int64_t Level::GetDailyIncomeGoal() const { return ComputeDailyIncomeGoal(*m_description, start); }

bool Level::AreGoalsReached() const {
    const CityInfo& info = m_cityModel->GetCityInfo();
    // Attractivity is compared as star counts, not raw values; all three goals must hold at once.
    return info.GuestCount >= GetGuestsGoal() && m_bankAccount->GetBalance() >= GetBankAccountGoal() &&
           AttractivityToStars(info.Attractivity) >= AttractivityToStars(GetAttractivityGoal());
}

bool Level::IsDailyIncomeGoalReached() const {
    // A level without a daily-income goal counts it as reached.
    if (!HasDailyIncomeGoal()) return true;
    return m_cityModel->GetCityInfo().GetNonNegativeProfit() >= GetDailyIncomeGoal();
}

bool Level::AreAllTodosDone() const {
    // The daily-income goal is checked first; with no verifiers, only that goal decides.
    return IsDailyIncomeGoalReached() &&
           std::all_of(m_verifiers.begin(), m_verifiers.end(), [](const auto& verifier) { return verifier->IsDone(); });
}

// LevelSolved latches: once ComputeLevelOver has set it, or a save has loaded it, the level stays
// solved even if goals or to-dos slip later.
bool Level::IsSolved() const { return LevelSolved || (AreGoalsReached() && AreAllTodosDone()); }

bool Level::IsTimeUp() const {
    const CityClock& clock = *m_city->GetClock();
    // Time is up once the year time has reached the year length.
    return clock.GetYearLength() <= clock.GetYearTime();
}

// False when there is no description or the level has no hurricane; out may be null to ask only
// whether there is one.
bool Level::GetHurricaneParameters(HurricaneParameters* out) const {
    if (!m_description || !m_description->Hurricane) return false;
    if (out) *out = m_description->hurricane;
    return true;
}

// Matches by task pointer, not by content, and returns the first verifier holding that task, or
// null.
TodoVerifier* Level::FindVerifier(const TodoTask* task) const {
    for (const auto& verifier : m_verifiers)
        if (verifier->GetTask().Get() == task) return verifier.Get();
    return nullptr;
}

BuildingTodoVerifier* Level::FindBuildingVerifier(const TodoTask* task) const {
    // Null when the task has no verifier or its verifier is not a building verifier.
    return dynamic_cast<BuildingTodoVerifier*>(FindVerifier(task));
}

void Level::GetTodoTasks(TaskList& tasks) const {
    tasks.clear();
    for (const auto& verifier : m_verifiers) tasks.push_back(verifier->GetTask());
}

// The first decade-building verifier in task order, or null when the level has none.
DecadeBuildingTodoVerifier* Level::FindDecadeBuildingVerifier() const {
    for (const auto& verifier : m_verifiers)
        if (auto* found = dynamic_cast<DecadeBuildingTodoVerifier*>(verifier.Get())) return found;
    return nullptr;
}

std::wstring Level::GetTodoDescription(const vux::RefCounterPtr<TodoTask>& task) const {
    const TodoVerifier* verifier = FindVerifier(task.Get());
    return verifier ? verifier->GetDescription() : std::wstring();
}

std::wstring Level::GetTodoText(const vux::RefCounterPtr<TodoTask>& task) const {
    if (const TodoVerifier* verifier = FindVerifier(task.Get())) return verifier->GetProgressText();
    // Without a verifier, falls back to the task's tip text, and to an empty string when the task
    // or its info is null.
    return task && task->info ? task->info->GetTipText() : std::wstring();
}

bool Level::IsTodoDone(const vux::RefCounterPtr<TodoTask>& task) const {
    const TodoVerifier* verifier = FindVerifier(task.Get());
    // A task without a verifier counts as not done.
    return verifier && verifier->IsDone();
}

bool Level::HasOpenBuildTodo() const {
    return std::any_of(m_verifiers.begin(), m_verifiers.end(), [](const auto& verifier) {
        // Unlike GetOpenTodoTasks, this also counts an open decade-building task.
        return !verifier->IsDone() && verifier->GetTask()->Action == TodoTask::kActionBuild;
    });
}

void Level::GetOpenTodoTasks(TaskList& tasks, int action) const {
    tasks.clear();
    for (const auto& verifier : m_verifiers) {
        const vux::RefCounterPtr<TodoTask>& task = verifier->GetTask();
        // Decade-building tasks are left out even when they are open and have the requested
        // action.
        if (!verifier->IsDone() && task->Action == action && task->BuildingName != TodoTask::kDecadeBuilding)
            tasks.push_back(task);
    }
}

std::wstring Level::GetOpenTodoIds() const {
    std::wstring ids;
    for (const auto& verifier : m_verifiers) {
        // Comma-separated ids of the open tasks in task order; a task without info adds an empty
        // id, giving for example "a,,c".
        if (verifier->IsDone()) continue;
        if (!ids.empty()) ids += L",";
        const vux::RefCounterPtr<TodoTask>& task = verifier->GetTask();
        ids += task->info ? task->info->Id : std::wstring();
    }
    return ids;
}

void Level::FilterTodoTasksForBuilding(TaskList& tasks, const BuildingInfo& type) const {
    // Keeps a task only when its verifier is a building verifier that would count a building of
    // this type; tasks of other kinds are removed.
    std::erase_if(tasks, [&](const vux::RefCounterPtr<TodoTask>& task) {
        const BuildingTodoVerifier* verifier = FindBuildingVerifier(task.Get());
        return !verifier || !verifier->WouldCountType(type);
    });
}

void Level::CollectConditionBuildings(const BuildingInfo& type, const vux::RectI& area, const TaskList& tasks,
                                      BuildingRefs& nearby, BuildingRefs& faraway) const {
    // Both lists are cleared once, and then every qualifying task appends its partners to them.
    nearby.clear();
    faraway.clear();
    for (const auto& task : tasks) {
        // Null tasks and tasks with neither a nearby nor a faraway condition are skipped before
        // any verifier lookup.
        if (!task || (task->Nearby.empty() && task->Faraway.empty())) continue;
        if (const BuildingTodoVerifier* verifier = FindBuildingVerifier(task.Get()))
            verifier->CollectConditionPartners(type, area, nearby, faraway);
    }
}

void Level::GetTodosAffectedByPlacement(const BuildingInfo& type, const vux::RectI& area, BuildingRefs& buildings,
                                        TaskList& tasks) const {
    buildings.clear();
    tasks.clear();
    for (const auto& verifier : m_verifiers) {
        const auto* building = dynamic_cast<const BuildingTodoVerifier*>(verifier.Get());
        // Only building tasks that are already done are checked; each appends its broken faraway
        // buildings to the shared list, and the task is listed when it reports true.
        if (building && building->IsDone() && building->GetBrokenFarawayBuildings(type, area, buildings))
            tasks.push_back(verifier->GetTask());
    }
}

// True when any building verifier counts this building for a build task.
bool Level::IsBuildingCountedByBuildTodo(const Building& building) const {
    return std::any_of(m_verifiers.begin(), m_verifiers.end(), [&](const auto& verifier) {
        const auto* counted = dynamic_cast<const BuildingTodoVerifier*>(verifier.Get());
        return counted && counted->IsCountedByBuildTask(building);
    });
}

// True when any building verifier counts this building for a colour task.
bool Level::IsBuildingCountedByColorTodo(const Building& building) const {
    return std::any_of(m_verifiers.begin(), m_verifiers.end(), [&](const auto& verifier) {
        const auto* counted = dynamic_cast<const BuildingTodoVerifier*>(verifier.Get());
        return counted && counted->IsCountedByColorTask(building);
    });
}

void Level::GetTodoTaskBuildings(const vux::RefCounterPtr<TodoTask>& task, BuildingRefs& buildings) const {
    buildings.clear();
    if (const BuildingTodoVerifier* verifier = FindBuildingVerifier(task.Get()))
        verifier->CollectTargetBuildings(buildings);
}

void Level::ComputeLevelOver() {
    // Returns early unless the level is solved; the balance is read before it is replaced, so the
    // log shows the old balance next to bonus, tax and the new total.
    if (!IsSolved()) return;
    LevelSolved = true;
    const CityClock& clock = *m_city->GetClock();
    const std::int64_t balance = m_bankAccount->GetBalance();
    const LevelEndMoney money =
        ComputeLevelEndMoney(clock.GetYearLength(), clock.GetYearTime(), clock.GetDayDuration(),
                             m_cityModel->GetCityInfo().GetNonNegativeProfit(), balance, m_taxPercentRate);
    Bonus = money.bonus;
    Tax = money.tax;
    m_bankAccount->SetBalance(money.total, nullptr);

    int month = 0;
    int day = 0;
    clock.GetCityTime().GetMonthDay(month, day);
    // The expert point is earned when the city's month and day at solving reach the configured
    // expert date.
    ExpertPoint = m_expertDate.IsReachedBy(month, day);
    if (ExpertPoint) m_city->GetExpertBonus()->AddPoint();

    vux::Log(vux::LogInfo) << L"LevelOver BankAccount update." << L" Balance: " << balance << L" Bonus: " << Bonus
                           << L" Tax: " << Tax << L" Total: " << money.total << L" ExpertPoint: " << Flag(ExpertPoint);
}

// The goals themselves are not saved; the start values are, so a loaded level computes the same
// goals.
void Level::Save(vux::XmlNode& node) {
    vux::WriteXmlValue<int>(node, L"LevelIndex", GetLevelIndex());
    vux::WriteXmlValue<int>(node, L"TryCounter", TryCounter);
    vux::WriteXmlValue<int>(node, L"StartGuestsCount", start.guests);
    vux::WriteXmlValue<std::int64_t>(node, L"StartBankAccount", start.bankAccount);
    vux::WriteXmlValue<std::int64_t>(node, L"StartDailyProfit", start.dailyProfit);
    WriteSavedFloat(node, L"StartAttractivity", start.attractivity);
    WriteSavedBool(node, L"LevelSolved", LevelSolved);
    // Only while due: a year under way is saved as before.
    if (NewspaperDue) WriteSavedBool(node, L"NewspaperDue", true);
    if (StartPopupDue) WriteSavedBool(node, L"StartPopupDue", true);
    if (EndingReached) WriteSavedBool(node, L"EndingReached", true);
}

void Level::Load(vux::XmlNode& node) {
    // SetLevel rebuilds the verifiers and resets the flags and start values from the live city;
    // the reads below then overwrite them with the saved ones.
    SetLevel(vux::ReadRequiredXmlValue<int>(node, L"LevelIndex"));
    TryCounter = vux::ReadRequiredXmlValue<int>(node, L"TryCounter");
    // Guests must lie in 0 to kMaxSavedGuests and attractivity must be finite, so goals computed
    // from them stay in range.
    start.guests = ReadRequiredIntInRange(node, L"StartGuestsCount", 0, kMaxSavedGuests);
    start.bankAccount = vux::ReadRequiredXmlValue<std::int64_t>(node, L"StartBankAccount");
    start.dailyProfit = vux::ReadRequiredXmlValue<std::int64_t>(node, L"StartDailyProfit");
    start.attractivity = ReadRequiredFiniteFloat(node, L"StartAttractivity");
    // Missing flags read as false, matching Save, which writes the three due flags only when they
    // are set.
    LevelSolved = ReadOptionalBool(node, L"LevelSolved", false);
    NewspaperDue = ReadOptionalBool(node, L"NewspaperDue", false);
    StartPopupDue = ReadOptionalBool(node, L"StartPopupDue", false);
    EndingReached = ReadOptionalBool(node, L"EndingReached", false);
}

// Logs whether the bank-account goal is met and then notifies listeners, which query the goals
// themselves.
void Level::BalanceChanged(BankAccount* account, BalanceChange /*change*/) {
    vux::Log(vux::LogInfo) << L"Level goals done changed." << L" BankAccountGoal: "
                           << Flag(account->GetBalance() >= GetBankAccountGoal());
    FireEvent(&LevelEventSink::GoalsDoneChanged, this);
}

void Level::DoneChanged(TodoVerifier* verifier, TodoVerifierEventSink::Reason reason) {
    // Held: a listener may start another level, which drops the verifiers.
    const vux::RefCounterPtr<TodoTask> task = verifier->GetTask();
    // The log shows the task id (empty without info), the current done state and the reason.
    vux::Log(vux::LogInfo) << L"Level todo done changed." << L" Id: " << (task->info ? task->info->Id : std::wstring())
                           << L" Done: " << Flag(verifier->IsDone()) << L" UndoneHint: " << reason;
    FireEvent(&LevelEventSink::TodoDoneChanged, this, task, reason);
}

void Level::CountChanged(TodoVerifier* /*verifier*/) { FireEvent(&LevelEventSink::TodoChanged, this); }

// Fires GoalsDoneChanged on every totals change, whether or not a goal actually flipped.
void Level::TotalsChanged(CityModel* model, const CityInfo& /*previous*/) {
    const CityInfo& info = model->GetCityInfo();
    vux::Log(vux::LogInfo) << L"Level goals done changed." << L" GuestsGoal: "
                           << Flag(info.GuestCount >= GetGuestsGoal()) << L" AttractivityGoal: "
                           << Flag(AttractivityToStars(info.Attractivity) >=
                                   AttractivityToStars(GetAttractivityGoal()));
    FireEvent(&LevelEventSink::GoalsDoneChanged, this);
}

} // namespace CityCore
