/*
 * Tracks one level of play. Setting a level loads its description, records the city's guests,
 * balance, non-negative daily profit and attractivity as start values, and parses its to-do tasks;
 * every goal is then derived from the description and those start values. The level listens to the
 * bank account and the city model and fires GoalsDoneChanged on each of their changes, while Start
 * also fires level-started and decade-changed events. ComputeLevelOver settles a solved level by
 * setting the account to the total with bonus and tax and by granting an expert point by calendar
 * date. Save and Load keep the level index, try counter, start values and solved flag.
 */
#include "model/Level.h"

// [SECTION] Set-up
// [SECTION] Goals
// [SECTION] End of the level
// [SECTION] Saved state
// [SECTION] Sinks

#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/XmlValue.h"
#include "model/CityClock.h"
#include "model/CityModel.h"
#include "model/LevelDescriptionsFactory.h"
#include "model/PlayCity.h"
#include "model/SavedValues.h"
#include "model/TodoTask.h"

namespace CityCore {

namespace {

const wchar_t* Flag(bool value) { return value ? L"1" : L"0"; }

} // namespace

// [SECTION] Set-up

Level::Level(PlayCity* city, int levelIndex)
    : m_city(city), m_bankAccount(city->GetBankAccount()), m_cityModel(city->GetCityModel())
{
    // Project settings supply the tax rate, the expert date and the minimum bank-account
    // percentage, with the class defaults passed as fallbacks.
    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    m_taxPercentRate = vux::ReadSettingValue<std::int64_t>(*project, L"GameParameters/Gameplay/TaxPercentRate",
                                                           kDefaultTaxPercentRate);
    m_expertDate = ExpertDate::Parse(project->GetValue(L"GameParameters/Gameplay/ExpertDate", std::wstring()));
    m_minBankAccountPercentGoal = vux::ReadSettingValue<std::int64_t>(
        *project, L"GameParameters/GameGoals/MinBankAccountPercentGoal", kDefaultMinBankAccountPercentGoal);
    // A new level starts at its first try; Load overwrites this from the saved state.
    TryCounter = 1;
    // SetLevel reads the account and model set in the initialiser list to take the start values.
    SetLevel(levelIndex);
    // Each registration is undone in the destructor; both components call the sink methods at the
    // end of this file.
    m_bankAccount->AddEventSink(this);
    m_cityModel->AddEventSink(this);
}

Level::~Level()
{
    // Unregistering stops the account and model from calling into a destroyed level.
    m_bankAccount->RemoveEventSink(this);
    m_cityModel->RemoveEventSink(this);
}

void Level::SetLevel(int levelIndex)
{
    vux::RefCounterPtr<LevelDescription> description =
        LevelDescriptionsFactory::Instance().GetLoader().FindLevel(levelIndex);
    // An unknown index throws before any member changes, so the previous description, start values
    // and goals stay in place.
    if (!description) {
        std::wostringstream message;
        message << L"No level with index: " << levelIndex << L".";
        vux::ThrowException(message);
    }
    m_description = description;
    // Goals are measured from the city as it stands at this moment; Load replaces these values
    // with the saved ones straight after.
    start = ReadCityValues();
    Bonus = 0;
    Tax = 0;
    LevelSolved = false;
    ExpertPoint = false;
    // The tasks are parsed into a local list first, so a parse that throws leaves the old task
    // list in place.
    std::vector<vux::RefCounterPtr<TodoTask>> tasks;
    ParseLevelTodoTasks(m_description->TodoList, tasks);
    m_todoTasks = std::move(tasks);
}

void Level::Start(int levelIndex)
{
    // The decade is read before SetLevel replaces the level, so the old and new decades can be
    // compared.
    const int previousDecade = GetDecade();
    SetLevel(levelIndex);
    FireEvent(&LevelEventSink::LevelStarted, this);
    // DecadeChanged follows LevelStarted only when the new level lies in another decade.
    if (DecadeOfLevel(levelIndex) != previousDecade)
        FireEvent(&LevelEventSink::DecadeChanged, this);
}

int Level::GetDecade() const { return DecadeOfLevel(GetLevelIndex()); }

LevelStartValues Level::ReadCityValues() const
{
    const CityInfo& info = m_cityModel->GetCityInfo();
    LevelStartValues values;
    values.guests = info.GuestCount;
    values.bankAccount = m_bankAccount->GetBalance();
    // The same non-negative profit is used by the daily-income check and by the level-end money.
    values.dailyProfit = info.GetNonNegativeProfit();
    values.attractivity = info.Attractivity;
    return values;
}

// [SECTION] Goals

int Level::GetGuestsGoal() const { return ComputeGuestsGoal(*m_description, start); }

std::int64_t Level::GetBankAccountGoal() const
{
    return ComputeBankAccountGoal(*m_description, start, m_minBankAccountPercentGoal);
}

float Level::GetAttractivityGoal() const { return ComputeAttractivityGoal(*m_description, start); }

bool Level::HasDailyIncomeGoal() const { return m_description->HasDailyIncome; }

std::int64_t Level::GetDailyIncomeGoal() const { return ComputeDailyIncomeGoal(*m_description, start); }

bool Level::AreGoalsReached() const
{
    const CityInfo& info = m_cityModel->GetCityInfo();
    // Attractivity is compared as star counts from AttractivityToStars, not as raw values.
    return info.GuestCount >= GetGuestsGoal() && m_bankAccount->GetBalance() >= GetBankAccountGoal() &&
           AttractivityToStars(info.Attractivity) >= AttractivityToStars(GetAttractivityGoal());
}

bool Level::IsDailyIncomeGoalReached() const
{
    // A level without a daily-income goal treats that goal as met.
    if (!HasDailyIncomeGoal())
        return true;
    return m_cityModel->GetCityInfo().GetNonNegativeProfit() >= GetDailyIncomeGoal();
}

// The to-do list counts as done once the daily-income goal is met; the tasks themselves are not
// checked here.
bool Level::AreAllTodosDone() const { return IsDailyIncomeGoalReached(); }

// Once LevelSolved is set, the level stays solved even if the city later falls below its goals.
bool Level::IsSolved() const { return LevelSolved || (AreGoalsReached() && AreAllTodosDone()); }

bool Level::IsTimeUp() const
{
    const CityClock& clock = *m_city->GetClock();
    // Time is up once the elapsed year time reaches or passes the year length.
    return clock.GetYearLength() <= clock.GetYearTime();
}

bool Level::GetHurricaneParameters(HurricaneParameters* out) const
{
    // Returns false when no description is loaded or the level has no hurricane; out may be null
    // to test only whether there is one.
    if (!m_description || !m_description->Hurricane)
        return false;
    if (out)
        *out = m_description->hurricane;
    return true;
}

void Level::GetTodoTasks(std::vector<vux::RefCounterPtr<TodoTask>>& tasks) const { tasks = m_todoTasks; }

bool Level::IsTodoDone(const vux::RefCounterPtr<TodoTask>& /*task*/) const { return false; }

std::wstring Level::GetOpenTodoIds() const
{
    std::wstring ids;
    for (const auto& task : m_todoTasks) {
        if (IsTodoDone(task))
            continue;
        if (!ids.empty())
            ids += L",";
        // Open task Ids are joined with commas. A task without info adds an empty Id but keeps its
        // separator, so tasks A, one without info, and B give "A,,B".
        ids += task->info ? task->info->Id : std::wstring();
    }
    return ids;
}

// [SECTION] End of the level

void Level::ComputeLevelOver()
{
    // Returns without effect while the level is not solved.
    if (!IsSolved())
        return;
    LevelSolved = true;
    const CityClock& clock = *m_city->GetClock();
    const std::int64_t balance = m_bankAccount->GetBalance();
    // Bonus, tax and total come from the year length, the elapsed year time, the day duration, the
    // non-negative daily profit, the current balance and the tax rate.
    const LevelEndMoney money =
        ComputeLevelEndMoney(clock.GetYearLength(), clock.GetYearTime(), clock.GetDayDuration(),
                             m_cityModel->GetCityInfo().GetNonNegativeProfit(), balance, m_taxPercentRate);
    Bonus = money.bonus;
    Tax = money.tax;
    // The account is set to the computed total; Bonus and Tax are kept as members for later
    // reading and for the log below.
    m_bankAccount->SetBalance(money.total, nullptr);

    int month = 0;
    int day = 0;
    clock.GetCityTime().GetMonthDay(month, day);
    // The expert point depends on the city's calendar date at the moment the level ends.
    ExpertPoint = m_expertDate.IsReachedBy(month, day);
    if (ExpertPoint)
        m_city->GetExpertBonus()->AddPoint();

    vux::Log(vux::LogInfo) << L"LevelOver BankAccount update." << L" Balance: " << balance << L" Bonus: " << Bonus
                           << L" Tax: " << Tax << L" Total: " << money.total << L" ExpertPoint: "
                           << Flag(ExpertPoint);
}

// [SECTION] Saved state

void Level::Save(vux::XmlNode& node)
{
    // Only the start values are stored, not the goals, because on load the goals are derived again
    // from them and from the level description.
    vux::WriteXmlValue<int>(node, L"LevelIndex", GetLevelIndex());
    vux::WriteXmlValue<int>(node, L"TryCounter", TryCounter);
    vux::WriteXmlValue<int>(node, L"StartGuestsCount", start.guests);
    vux::WriteXmlValue<std::int64_t>(node, L"StartBankAccount", start.bankAccount);
    vux::WriteXmlValue<std::int64_t>(node, L"StartDailyProfit", start.dailyProfit);
    WriteSavedFloat(node, L"StartAttractivity", start.attractivity);
    WriteSavedBool(node, L"LevelSolved", LevelSolved);
}

void Level::Load(vux::XmlNode& node)
{
    // SetLevel runs first because it resets the start values, flags and tasks, which the lines
    // after it then overwrite with the saved ones.
    SetLevel(vux::ReadRequiredXmlValue<int>(node, L"LevelIndex"));
    TryCounter = vux::ReadRequiredXmlValue<int>(node, L"TryCounter");
    start.guests = vux::ReadRequiredXmlValue<int>(node, L"StartGuestsCount");
    start.bankAccount = vux::ReadRequiredXmlValue<std::int64_t>(node, L"StartBankAccount");
    start.dailyProfit = vux::ReadRequiredXmlValue<std::int64_t>(node, L"StartDailyProfit");
    start.attractivity = ReadRequiredFiniteFloat(node, L"StartAttractivity");
    // A save without the flag loads as unsolved.
    LevelSolved = ReadOptionalBool(node, L"LevelSolved", false);
}

// [SECTION] Sinks

void Level::BalanceChanged(BankAccount* account, BalanceChange /*change*/)
{
    // Only the bank-account goal is logged here; TotalsChanged logs the guest and attractivity
    // goals.
    vux::Log(vux::LogInfo) << L"Level goals done changed." << L" BankAccountGoal: "
                           << Flag(account->GetBalance() >= GetBankAccountGoal());
    FireEvent(&LevelEventSink::GoalsDoneChanged, this);
}

void Level::TotalsChanged(CityModel* model, const CityInfo& /*previous*/)
{
    const CityInfo& info = model->GetCityInfo();
    vux::Log(vux::LogInfo) << L"Level goals done changed." << L" GuestsGoal: "
                           << Flag(info.GuestCount >= GetGuestsGoal()) << L" AttractivityGoal: "
                           << Flag(AttractivityToStars(info.Attractivity) >= AttractivityToStars(GetAttractivityGoal()));
    FireEvent(&LevelEventSink::GoalsDoneChanged, this);
}

} // namespace CityCore
