#pragma once
// The level being played: its description, the city's values when it began
// (the base of the relative goals), the goals, the to-do verifiers, the try
// counter and the result of the level's end.

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/city/BankAccount.h"
#include "model/city/CityContext.h"
#include "model/city/CityModelEventSink.h"
#include "model/content/LevelDescription.h"
#include "model/level/LevelGoals.h"
#include "model/level/TodoVerifier.h"

namespace CityCore {

class Building;
class BuildingInfo;
class BuildingTodoVerifier;
class CityModel;
class DecadeBuildingTodoVerifier;
class Level;
class TodoTask;

class LevelEventSink {
public:
    virtual ~LevelEventSink() = default;
    virtual void LevelStarted(Level* /*level*/) {}
    virtual void DecadeChanged(Level* /*level*/) {}
    virtual void GoalsDoneChanged(Level* /*level*/) {}
    // undoneHint: why the task came undone (ReasonGeneral for no particular
    // reason); the to-do panel shows the matching hint.
    virtual void TodoDoneChanged(Level* /*level*/, const vux::RefCounterPtr<TodoTask>& /*task*/,
                                 TodoVerifierEventSink::Reason /*undoneHint*/) {}
    virtual void TodoChanged(Level* /*level*/) {}
};

class Level : public virtual vux::RefCounter,
              public vux::EventSourceT<LevelEventSink>,
              public vux::XmlSerializable,
              public CityModelEventSink,
              public BankAccountEventSink,
              public TodoVerifierEventSink {
public:
    static constexpr std::int64_t kDefaultTaxPercentRate = 20;
    static constexpr std::int64_t kDefaultMinBankAccountPercentGoal = 10000;

    Level(CityContext* city, int levelIndex);
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Throws "No level with index: n." when the levels file lacks it.
    void SetLevel(int levelIndex);
    void Start(int levelIndex);

    const vux::RefCounterPtr<LevelDescription>& GetDescription() const { return m_description; }
    int GetLevelIndex() const { return m_description ? m_description->LevelIndex : 0; }
    // (n - 1) / 10 + 1; 0 without a level.
    int GetDecade() const;
    static int DecadeOfLevel(int levelIndex) { return levelIndex >= 1 ? (levelIndex - 1) / 10 + 1 : 0; }

    int GetGuestsGoal() const;
    std::int64_t GetBankAccountGoal() const;
    float GetAttractivityGoal() const;
    bool HasDailyIncomeGoal() const;
    std::int64_t GetDailyIncomeGoal() const;

    bool AreGoalsReached() const;
    bool IsDailyIncomeGoalReached() const;
    bool AreAllTodosDone() const;
    bool IsSolved() const;
    bool IsTimeUp() const;
    bool IsOver() const { return IsTimeUp() || IsSolved(); }
    bool IsLost() const { return IsTimeUp() && !IsSolved(); }
    bool GetHurricaneParameters(HurricaneParameters* out) const;

    using TaskList = std::vector<vux::RefCounterPtr<TodoTask>>;
    using BuildingRefs = std::vector<vux::RefCounterPtr<Building>>;

    // To-do queries of the presentation, in the to-do list's order.
    void GetTodoTasks(TaskList& tasks) const;
    const std::vector<vux::RefCounterPtr<TodoVerifier>>& GetVerifiers() const { return m_verifiers; }
    DecadeBuildingTodoVerifier* FindDecadeBuildingVerifier() const;
    std::wstring GetTodoDescription(const vux::RefCounterPtr<TodoTask>& task) const;
    std::wstring GetTodoText(const vux::RefCounterPtr<TodoTask>& task) const;
    // The done state of the verifier that owns the task; false when none does.
    bool IsTodoDone(const vux::RefCounterPtr<TodoTask>& task) const;
    bool HasOpenBuildTodo() const;
    // The open tasks of one action (TodoTask::kActionBuild ...), without the
    // decade building's.
    void GetOpenTodoTasks(TaskList& tasks, int action) const;
    // The ids of the to-dos not yet done, joined by ",".
    std::wstring GetOpenTodoIds() const;

    // Placement queries, forwarded to the building verifiers of the tasks.
    void FilterTodoTasksForBuilding(TaskList& tasks, const BuildingInfo& type) const;
    void CollectConditionBuildings(const BuildingInfo& type, const vux::RectI& area, const TaskList& tasks,
                                   BuildingRefs& nearby, BuildingRefs& faraway) const;
    void GetTodosAffectedByPlacement(const BuildingInfo& type, const vux::RectI& area, BuildingRefs& buildings,
                                     TaskList& tasks) const;
    bool IsBuildingCountedByBuildTodo(const Building& building) const;
    bool IsBuildingCountedByColorTodo(const Building& building) const;
    void GetTodoTaskBuildings(const vux::RefCounterPtr<TodoTask>& task, BuildingRefs& buildings) const;

    // Bonus, tax, the bank update and the expert point; only when solved.
    void ComputeLevelOver();

    int TryCounter = 1;
    LevelStartValues start;
    std::int64_t Bonus = 0;
    std::int64_t Tax = 0;
    bool LevelSolved = false;
    bool ExpertPoint = false;
    // What the year's opening still has to show: a decade's newspaper when the year begins one, then the year's
    // start popup. Saved, so that Continue opens the year the same way after the program started anew.
    bool NewspaperDue = false;
    bool StartPopupDue = false;
    // The won last year was taken to the game's ending, which records the game: saved, so that the ending is
    // reached, and the game recorded, once.
    bool EndingReached = false;

    std::int64_t GetTaxPercentRate() const { return m_taxPercentRate; }
    const ExpertDate& GetExpertDate() const { return m_expertDate; }
    int GetExpertMonth() const { return m_expertDate.month; }
    int GetExpertDay() const { return m_expertDate.day; }
    std::int64_t GetMinBankAccountPercentGoal() const { return m_minBankAccountPercentGoal; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    void TotalsChanged(CityModel* model, const CityInfo& previous) override;
    void BalanceChanged(BankAccount* account, BalanceChange change) override;
    void DoneChanged(TodoVerifier* verifier, TodoVerifierEventSink::Reason reason) override;
    void CountChanged(TodoVerifier* verifier) override;

private:
    LevelStartValues ReadCityValues() const;
    void DropVerifiers();
    TodoVerifier* FindVerifier(const TodoTask* task) const;
    BuildingTodoVerifier* FindBuildingVerifier(const TodoTask* task) const;

    CityContext* m_city;
    vux::RefCounterPtr<LevelDescription> m_description;
    vux::RefCounterPtr<BankAccount> m_bankAccount;
    vux::RefCounterPtr<CityModel> m_cityModel;
    std::int64_t m_taxPercentRate = kDefaultTaxPercentRate;
    ExpertDate m_expertDate;
    std::int64_t m_minBankAccountPercentGoal = kDefaultMinBankAccountPercentGoal;
    std::vector<vux::RefCounterPtr<TodoVerifier>> m_verifiers;
};

} // namespace CityCore
