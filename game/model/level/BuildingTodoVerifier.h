#pragma once
// A to-do task about buildings: counts the buildings of the city that
// satisfy it (finished in the level's year, of the right category or type,
// colour and place) and keeps the count current as buildings are built,
// painted and removed.

#include <string>
#include <vector>

#include "core/Rect.h"
#include "model/buildings/Building.h"
#include "model/city/CityModel.h"
#include "model/city/CityModelSource.h"
#include "model/level/TodoVerifier.h"

namespace CityCore {

// q is n, lies ahead of n on its upgrade chain, or upgrades straight into n.
bool IsInUpgradeFamily(const std::wstring& typeName, const std::wstring& name);

class BuildingTodoVerifier : public TodoVerifier, public CityModelEventSink, public TodoVerifierEventSink {
public:
    using BuildingRefs = std::vector<vux::RefCounterPtr<Building>>;

    BuildingTodoVerifier(const vux::RefCounterPtr<TodoTask>& task, CityModelSource* city, int levelNumber);
    ~BuildingTodoVerifier() override;

    bool IsDone() const override;
    std::wstring GetDescription() const override;
    std::wstring GetProgressText() const override;

    int GetRemainingCount() const;
    int GetTarget() const { return m_target; }
    int GetYear() const { return m_year; }
    const BuildingRefs& GetCounted() const { return m_counted; }
    const BuildingRefs& GetCandidates() const { return m_candidates; }
    const vux::RefCounterPtr<BuildingTodoVerifier>& GetSubVerifier() const { return m_sub; }

    bool IsCandidate(const Building& building) const;
    bool IsLocationSatisfied(const Building& building) const;
    void UpdateTarget();

    bool WouldCountType(const BuildingInfo& type) const;
    void CollectPlacementPartners(const BuildingInfo& type, const vux::RectI& area, BuildingRefs& partners,
                                  BuildingRefs& violators) const;
    void CollectConditionPartners(const BuildingInfo& type, const vux::RectI& area, BuildingRefs& partners,
                                  BuildingRefs& violators) const;
    bool GetBrokenFarawayBuildings(const BuildingInfo& type, const vux::RectI& area, BuildingRefs& out) const;
    bool IsCountedByBuildTask(const Building& building) const;
    bool IsCountedByColorTask(const Building& building) const;
    // At most two buildings the task could be done with.
    void CollectTargetBuildings(BuildingRefs& out) const;

    // City-model events.
    void Built(CityModel* model, Building* building) override;
    void BuildingRemoved(CityModel* model, Building* building) override;
    void Painted(CityModel* model, Building* building) override;
    // Events of the sub-task's verifier.
    void DoneChanged(TodoVerifier* verifier, Reason reason) override;
    void CountChanged(TodoVerifier* verifier) override;

private:
    // For the sub-task: the parent's model and year.
    BuildingTodoVerifier(const vux::RefCounterPtr<TodoTask>& task, const vux::RefCounterPtr<CityModel>& model,
                         int year);
    void Construct();

    int YearOf(const Building& building) const;
    bool IsCounted(const Building* building) const;
    bool RemoveCounted(const Building* building);
    // Counts the building when it satisfies the task and is not counted yet.
    void TryCount(Building* building);
    // The target by category (or "all") or by type name, as the queries use it.
    bool MatchesTarget(const Building& building) const;
    bool IsNearbyType(const std::wstring& typeName) const;
    bool IsFarawayType(const std::wstring& typeName) const;
    // Runs an event: target update, then CountChanged and DoneChanged as needed.
    template <class Change>
    void HandleEvent(Change change);

    vux::RefCounterPtr<CityModel> m_model;
    int m_year = 0;
    int m_nearbyDistance = 4;
    int m_farawayDistance = 4;
    int m_target = 0;
    BuildingRefs m_counted;
    BuildingRefs m_candidates;
    vux::RefCounterPtr<BuildingTodoVerifier> m_sub;
    bool m_subDone = true;
    int m_reportedRemaining = 0;
};

} // namespace CityCore
