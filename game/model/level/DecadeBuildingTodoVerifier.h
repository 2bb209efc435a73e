#pragma once
// A to-do task for the decade building: done when a part of it was completed
// during the level, or when the decade has no decade building at all.

#include "model/buildings/DecadeBuilding.h"
#include "model/city/CityContext.h"
#include "model/level/TodoVerifier.h"

namespace CityCore {

class DecadeBuildingTodoVerifier : public TodoVerifier, public DecadeBuildingEventSink {
public:
    DecadeBuildingTodoVerifier(const vux::RefCounterPtr<TodoTask>& task, CityContext* city, int levelNumber);
    ~DecadeBuildingTodoVerifier() override;

    bool IsDone() const override { return !m_building || m_done; }
    std::wstring GetDescription() const override;
    // The tip text as it is: no count to fill in.
    std::wstring GetProgressText() const override;

    const vux::RefCounterPtr<DecadeBuilding>& GetDecadeBuilding() const { return m_building; }

    void PartCompleted(DecadeBuilding* building) override;

private:
    vux::RefCounterPtr<DecadeBuilding> m_building;
    bool m_done = false;
    int m_year = 0;
};

} // namespace CityCore
