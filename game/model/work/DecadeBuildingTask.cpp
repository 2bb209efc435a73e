// The task that builds the next part of the decade building
#include "model/work/DecadeBuildingTask.h"

#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/city/BuildingOffice.h"

namespace CityCore {

// Charge takes the next part's cost. Cancel calls GetNextPartCost again instead of keeping a
// stored amount, so the refund matches the charge only while that cost stays the same.
DecadeBuildingTask::DecadeBuildingTask(LevelContext* city, const vux::RefCounterPtr<DecadeBuilding>& building)
    : PlayTask(city), m_building(building) {
    Charge(m_building->GetNextPartCost(), &m_building->GetWorkSite());
}

// The load constructor leaves m_building null and charges nothing. LoadValues must set the
// building before Update, Cancel or SaveValues run, because they use it without a check.
DecadeBuildingTask::DecadeBuildingTask(LevelContext* city, TaskLoadTag) : PlayTask(city) {}

bool DecadeBuildingTask::Update(ActorGirl& girl, float dt) {
    const float partTime = m_building->GetPartBuildTime();
    // A zero or negative part time ends the task here, before the division below, and so does
    // passed time loaded at or past the part time.
    if (partTime <= m_passedTime) return true;
    const GroundTile& site = *m_building->GetSite();
    const FloatPair offset = m_building->GetActorPosition();
    const FloatPair position{static_cast<float>(site.X) + offset.first, static_cast<float>(site.Y) + offset.second};
    // Only frames in which she is already acting at the spot add to the time. For example, with a
    // 10 s part and dt 0.5, it takes 20 such frames.
    if (!girl.MoveToAndAct(nullptr, position, StateBuild, dt)) return false;
    m_passedTime += dt;
    // The last frame can overshoot: 9.8 plus 0.5 over 10 gives 1.03, which is passed on unclamped.
    const float progress = m_passedTime / partTime;
    m_building->SetPartProgress(progress, Now());
    return progress >= 1.0f;
}

bool DecadeBuildingTask::Cancel(bool /*forced*/) {
    Refund(m_building->GetNextPartCost());
    return true;
}

float DecadeBuildingTask::GetProgress() const {
    // The test is written as !(time > 0) so that a NaN part time also gives zero.
    if (!m_building || !(m_building->GetPartBuildTime() > 0.0f)) return 0.0f;
    return ClampProgress(m_passedTime / m_building->GetPartBuildTime());
}

WorkSite* DecadeBuildingTask::GetWorkSite() const { return m_building ? &m_building->GetWorkSite() : nullptr; }

void DecadeBuildingTask::SaveValues(vux::XmlNode& node) {
    // The building is saved by its decade index, and LoadValues looks it up again in the building
    // office.
    vux::WriteXmlValue<int>(node, L"DecadeIndex", m_building->GetDecadeIndex());
    WriteSavedFloat(node, L"PassedTime", m_passedTime);
}

void DecadeBuildingTask::LoadValues(vux::XmlNode& node) {
    const int decade = vux::ReadRequiredXmlValue<int>(node, L"DecadeIndex");
    const float passed = ReadRequiredFiniteFloat(node, L"PassedTime");
    vux::RefCounterPtr<DecadeBuilding> building = m_city->GetBuildingOffice()->GetDecadeBuilding(decade);
    // Both values are read before any member is assigned.
    if (!building) node.RaiseMissingChild(L"DecadeIndex");
    m_building = building;
    m_passedTime = passed;
}

} // namespace CityCore
