#pragma once
// Pulls a building down and gives its permit back. It remembers the service
// request it replaced, so a cancel can put the request back.

#include "model/buildings/Building.h"
#include "model/level/LevelContext.h"
#include "model/work/PlayTask.h"

namespace CityCore {

class DemolishTask : public PlayTask {
public:
    static constexpr const wchar_t* kTypeName = L"Demolish";

    DemolishTask(LevelContext* city, const vux::RefCounterPtr<Building>& building, ClickManagementKind replacedKind,
                 float replacedOverdue);
    DemolishTask(LevelContext* city, TaskLoadTag);

    std::wstring GetTypeName() const override { return kTypeName; }
    std::wstring GetKindName() const override { return L"Demolish"; }
    bool Update(ActorGirl& girl, float dt) override;
    bool Cancel(bool forced) override;
    float GetProgress() const override;
    WorkSite* GetWorkSite() const override;

    const vux::RefCounterPtr<Building>& GetBuilding() const { return m_building; }
    ClickManagementKind GetReplacedKind() const { return m_replacedKind; }
    float GetReplacedOverdue() const { return m_replacedOverdue; }

protected:
    void SaveValues(vux::XmlNode& node) override;
    void LoadValues(vux::XmlNode& node) override;

private:
    vux::RefCounterPtr<Building> m_building;
    ClickManagementKind m_replacedKind = ClickNone;
    float m_replacedOverdue = 0.0f;
};

} // namespace CityCore
