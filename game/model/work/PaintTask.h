#pragma once
// Paints a building in a colour. The first colouring of a new building is
// free and cannot be cancelled; a repainting costs the type's PaintCost.

#include "model/buildings/Building.h"
#include "model/level/LevelContext.h"
#include "model/work/PlayTask.h"

namespace CityCore {

class PaintTask : public PlayTask {
public:
    static constexpr const wchar_t* kTypeName = L"Paint";

    PaintTask(LevelContext* city, const vux::RefCounterPtr<Building>& building, BuildingColor color);
    PaintTask(LevelContext* city, TaskLoadTag);

    std::wstring GetTypeName() const override { return kTypeName; }
    std::wstring GetKindName() const override { return L"Paint"; }
    bool Update(ActorGirl& girl, float dt) override;
    bool Cancel(bool forced) override;
    float GetProgress() const override;
    WorkSite* GetWorkSite() const override;

    const vux::RefCounterPtr<Building>& GetBuilding() const { return m_building; }
    BuildingColor GetColor() const { return m_color; }

protected:
    void SaveValues(vux::XmlNode& node) override;
    void LoadValues(vux::XmlNode& node) override;

private:
    // Built, and either not paintable or painted already.
    bool IsRepainting() const;

    vux::RefCounterPtr<Building> m_building;
    BuildingColor m_color = ColorNone;
    bool m_started = false;
};

} // namespace CityCore
