// Whether a part of the decade building was completed during the level, and its texts
#include "model/level/DecadeBuildingTodoVerifier.h"

#include "model/city/BuildingOffice.h"
#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

// The level's year is the start year plus levelNumber − 1, so level 1 plays in the start year
// itself.
DecadeBuildingTodoVerifier::DecadeBuildingTodoVerifier(const vux::RefCounterPtr<TodoTask>& task, CityContext* city,
                                                       int levelNumber)
    : TodoVerifier(task), m_year(LevelDescriptionsFactory::Instance().GetStartYear() + levelNumber - 1) {
    // Ten levels share one decade building: levels 1 to 10 ask for building 1 and level 11 for
    // building 2, from integer division of levelNumber − 1 by 10, plus one.
    m_building = city->GetBuildingOffice()->GetDecadeBuilding((levelNumber - 1) / 10 + 1);
    if (m_building) {
        // A part finished in this level's year or later makes the task done at once; subscribing
        // afterwards catches parts completed during play.
        m_done = m_building->GetPartTime().Year >= m_year;
        m_building->AddEventSink(this);
    }
}

DecadeBuildingTodoVerifier::~DecadeBuildingTodoVerifier() {
    // Unsubscribes only when a building was found, since only then did the constructor subscribe.
    if (m_building) m_building->RemoveEventSink(this);
}

std::wstring DecadeBuildingTodoVerifier::GetDescription() const {
    return m_building ? m_building->GetDisplayName() : std::wstring();
}

std::wstring DecadeBuildingTodoVerifier::GetProgressText() const {
    return m_task->info ? m_task->info->GetTipText() : std::wstring();
}

// Marks the task done and fires DoneChanged with the general reason on every completed part,
// without checking the part's year.
void DecadeBuildingTodoVerifier::PartCompleted(DecadeBuilding* /*building*/) {
    m_done = true;
    FireEvent(&TodoVerifierEventSink::DoneChanged, this, TodoVerifierEventSink::ReasonGeneral);
}

} // namespace CityCore
