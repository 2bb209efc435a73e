#pragma once
// Serves a building's service request (cleaning, a delivery or a repair)
// once the player has accepted and paid it. The player cannot cancel it;
// a demolition of the building cancels it by force.

#include "model/buildings/Building.h"
#include "model/level/LevelContext.h"
#include "model/work/PlayTask.h"

namespace CityCore {

class ClickManagementTask : public PlayTask {
public:
    static constexpr const wchar_t* kTypeName = L"ClickManagement";

    // The building starts asking for the service.
    ClickManagementTask(LevelContext* city, const vux::RefCounterPtr<Building>& building, ClickManagementKind kind);
    ClickManagementTask(LevelContext* city, TaskLoadTag);

    std::wstring GetTypeName() const override { return kTypeName; }
    std::wstring GetKindName() const override;
    bool CanStart() const override;
    bool Update(ActorGirl& girl, float dt) override;
    bool Cancel(bool forced) override;
    bool IsCancellable() const override { return false; }
    float GetProgress() const override;
    WorkSite* GetWorkSite() const override;
    BuildingClickState* GetClickRequest() const override;

    const vux::RefCounterPtr<Building>& GetBuilding() const { return m_building; }
    ClickManagementKind GetKind() const { return m_kind; }

protected:
    void SaveValues(vux::XmlNode& node) override;
    void LoadValues(vux::XmlNode& node) override;

private:
    vux::RefCounterPtr<Building> m_building;
    ClickManagementKind m_kind = ClickClean;
};

} // namespace CityCore
