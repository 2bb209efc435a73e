#pragma once
// Replaces a building by the type it upgrades into: the old one is pulled
// down, the new one built and given the old colour at once.

#include "model/buildings/Building.h"
#include "model/level/LevelContext.h"
#include "model/work/PlayTask.h"

namespace CityCore {

class UpgradeTask : public PlayTask {
public:
    static constexpr const wchar_t* kTypeName = L"Upgrade";

    UpgradeTask(LevelContext* city, const vux::RefCounterPtr<Building>& building);
    UpgradeTask(LevelContext* city, TaskLoadTag);

    std::wstring GetTypeName() const override { return kTypeName; }
    std::wstring GetKindName() const override { return L"Upgrade"; }
    bool Update(ActorGirl& girl, float dt) override;
    bool Cancel(bool forced) override;
    float GetProgress() const override;
    WorkSite* GetWorkSite() const override;

    const vux::RefCounterPtr<Building>& GetOldBuilding() const { return m_oldBuilding; }
    const vux::RefCounterPtr<Building>& GetNewBuilding() const { return m_newBuilding; }
    BuildingColor GetColor() const { return m_color; }
    // The type upgraded from; null when a loaded upgrade's new type upgrades from none.
    const vux::RefCounterPtr<BuildingInfo>& GetOldType() const { return m_oldType; }

protected:
    void SaveValues(vux::XmlNode& node) override;
    void LoadValues(vux::XmlNode& node) override;

private:
    bool UpdateReplace(ActorGirl& girl, float dt);
    bool UpdateBuild(ActorGirl& girl, float dt);

    vux::RefCounterPtr<Building> m_oldBuilding;
    vux::RefCounterPtr<Building> m_newBuilding;
    // The type upgraded from; its UpgradeCost is refunded on a cancel.
    vux::RefCounterPtr<BuildingInfo> m_oldType;
    BuildingColor m_color = ColorNone;
};

} // namespace CityCore
