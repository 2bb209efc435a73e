#pragma once
// Builds a new building: construction, then the first painting once the
// player has chosen a colour.

#include "model/buildings/Building.h"
#include "model/level/LevelContext.h"
#include "model/work/PlayTask.h"

namespace CityCore {

class BuildTask : public PlayTask {
public:
    static constexpr const wchar_t* kTypeName = L"Build";

    // Adds the building at the cell, charges its cost and takes a permit
    // when one is left.
    BuildTask(LevelContext* city, const vux::RefCounterPtr<BuildingInfo>& type, IntPair cell);
    BuildTask(LevelContext* city, TaskLoadTag);

    std::wstring GetTypeName() const override { return kTypeName; }
    std::wstring GetKindName() const override;
    bool CanStart() const override;
    bool Update(ActorGirl& girl, float dt) override;
    bool Cancel(bool forced) override;
    float GetProgress() const override;
    WorkSite* GetWorkSite() const override;

    const vux::RefCounterPtr<Building>& GetBuilding() const { return m_building; }
    float GetPassedTime() const { return m_passedTime; }

protected:
    void SaveValues(vux::XmlNode& node) override;
    void LoadValues(vux::XmlNode& node) override;

private:
    bool UpdateConstruction(ActorGirl& girl, float dt);
    bool UpdatePainting(ActorGirl& girl, float dt);

    vux::RefCounterPtr<Building> m_building;
    float m_duration = 0.0f;
    float m_passedTime = 0.0f;
    float m_colorWait = 0.0f;
    bool m_permitTaken = false;
};

} // namespace CityCore
