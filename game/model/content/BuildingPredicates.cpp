// The predicate of building types that become available in a given decade
#include "model/content/BuildingPredicates.h"

#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

BuildingForDecadePredicate::BuildingForDecadePredicate(int decade) {
    const int startYear = LevelDescriptionsFactory::Instance().GetLoader().GetStartYear();
    m_lower = (startYear + 10 * decade - 10) / 10 * 10;
    m_upper = (startYear + 10 * decade) / 10 * 10;
}

bool BuildingForDecadePredicate::Matches(const BuildingInfo& info) const {
    return m_lower <= info.AvailableDecade && info.AvailableDecade < m_upper;
}

} // namespace CityCore
