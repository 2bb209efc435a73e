/*
 * Queues the building of a decade building's next part. The part's cost is charged when the task
 * is ordered and refunded when it is cancelled. Each update walks the character to the site and
 * adds her acting time until the part's build time is reached, and that time is saved with the
 * decade index.
 */
#pragma once
// Builds the next part of the decade building.

#include "model/buildings/DecadeBuilding.h"
#include "model/level/LevelContext.h"
#include "model/work/PlayTask.h"

namespace CityCore {

class DecadeBuildingTask : public PlayTask {
public:
    static constexpr const wchar_t* kTypeName = L"DecadeBuilding";

    // Charges the cost of the next part.
    DecadeBuildingTask(LevelContext* city, const vux::RefCounterPtr<DecadeBuilding>& building);
    DecadeBuildingTask(LevelContext* city, TaskLoadTag);

    std::wstring GetTypeName() const override { return kTypeName; }
    std::wstring GetKindName() const override { return L"DecadeBuilding"; }
    bool Update(ActorGirl& girl, float dt) override;
    bool Cancel(bool forced) override;
    float GetProgress() const override;
    WorkSite* GetWorkSite() const override;

    const vux::RefCounterPtr<DecadeBuilding>& GetDecadeBuilding() const { return m_building; }
    float GetPassedTime() const { return m_passedTime; }

protected:
    void SaveValues(vux::XmlNode& node) override;
    void LoadValues(vux::XmlNode& node) override;

private:
    vux::RefCounterPtr<DecadeBuilding> m_building;
    // Seconds spent acting on the current part, divided by the part time to give progress.
    float m_passedTime = 0.0f;
};

} // namespace CityCore
