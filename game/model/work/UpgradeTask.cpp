// The upgrade task: pulling down the old building, building its upgrade in the old colour
#include "model/work/UpgradeTask.h"

#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/BuildingPredicates.h"

namespace CityCore {

UpgradeTask::UpgradeTask(LevelContext* city, const vux::RefCounterPtr<Building>& building)
    : PlayTask(city),
      m_oldBuilding(building),
      m_oldType(building->GetInfo()),
      m_color(building->GetPaintState().Color) {
    Charge(m_oldType->upgrade.UpgradeCost, &m_oldBuilding->GetWorkSite());
}

UpgradeTask::UpgradeTask(LevelContext* city, TaskLoadTag) : PlayTask(city) {}

bool UpgradeTask::Update(ActorGirl& girl, float dt) {
    // Taken out of the city another way before the upgrade began: nothing to
    // replace, only the price to give back.
    if (m_oldBuilding && !IsInCity(*m_oldBuilding)) {
        Refund(m_oldType->upgrade.UpgradeCost);
        return true;
    }
    return UpdateReplace(girl, dt) && UpdateBuild(girl, dt);
}

bool UpgradeTask::UpdateReplace(ActorGirl& girl, float dt) {
    if (!m_oldBuilding) return true;
    if (!girl.MoveToAndAct(m_oldBuilding.Get(), m_oldBuilding->GetDemolishPosition(), StateDemolish, dt)) return false;
    m_oldBuilding->GetDemolishState().Update(dt);
    if (m_oldBuilding->GetDemolishState().DemolishProgress < 1.0f) return false;
    const vux::RefCounterPtr<BuildingInfo> newType =
        BuildingInfoFactory::Instance().GetInfo(m_oldType->upgrade.UpgradeWithBuilding);
    m_newBuilding = m_city->GetCityModel()->UpgradeBuilding(m_oldBuilding.Get(), newType);
    m_oldBuilding = nullptr;
    return true;
}

bool UpgradeTask::UpdateBuild(ActorGirl& girl, float dt) {
    if (!m_newBuilding) return false;
    if (!girl.MoveToAndAct(m_newBuilding.Get(), m_newBuilding->GetBuildPosition(), StateBuild, dt)) return false;
    BuildingBuildState& build = m_newBuilding->GetBuildState();
    build.Advance(dt, Now());
    if (build.BuildProgress < 1.0f) return false;
    // Out of a type without colours into one with them there is no colour to keep: the new building takes the
    // first, so that it opens like every upgraded building (left without one it could never open).
    const bool noColourToKeep = m_color == ColorNone && m_newBuilding->GetInfo()->paint.PaintPossible;
    m_newBuilding->GetPaintState().PaintAtOnce(noColourToKeep ? ColorPurple : m_color, Now());
    return true;
}

bool UpgradeTask::Cancel(bool /*forced*/) {
    if (m_oldType) Refund(m_oldType->upgrade.UpgradeCost);
    return true;
}

float UpgradeTask::GetProgress() const {
    const float demolished = m_oldBuilding ? m_oldBuilding->GetDemolishState().DemolishProgress : 0.0f;
    const float built = m_newBuilding ? 1.0f + m_newBuilding->GetBuildState().BuildProgress : 0.0f;
    return ClampProgress((demolished + built) * 0.5f);
}

WorkSite* UpgradeTask::GetWorkSite() const {
    if (m_oldBuilding) return &m_oldBuilding->GetWorkSite();
    return m_newBuilding ? &m_newBuilding->GetWorkSite() : nullptr;
}

void UpgradeTask::SaveValues(vux::XmlNode& node) {
    SaveBuilding(node, L"Building", m_oldBuilding.Get());
    SaveBuilding(node, L"NewBuilding", m_newBuilding.Get());
    WriteColor(node, L"Color", m_color);
}

void UpgradeTask::LoadValues(vux::XmlNode& node) {
    vux::RefCounterPtr<Building> oldBuilding = LoadOptionalBuilding(node, L"Building");
    vux::RefCounterPtr<Building> newBuilding = LoadOptionalBuilding(node, L"NewBuilding");
    if (!oldBuilding && !newBuilding) node.RaiseMissingChild(L"Building");
    const BuildingColor color = ReadRequiredColor(node, L"Color");
    m_oldBuilding = oldBuilding;
    m_newBuilding = newBuilding;
    m_color = color;
    if (m_oldBuilding) {
        m_oldType = m_oldBuilding->GetInfo();
    } else {
        BuildingInfoFactory::Instance().FindFirst(BuildingOldPredicate(m_newBuilding->GetTypeId()), m_oldType);
    }
}

} // namespace CityCore
