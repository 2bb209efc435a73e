// Which buildings the tutorial lets the player click, and the saved lesson reached
#include "model/city/TutorMode.h"

#include "core/XmlNode.h"
#include "model/base/SavedValues.h"

namespace CityCore {

bool TutorMode::IsBuildingAllowed(const Building* building) const {
    return m_lessonId == kTutorOverMarker || m_clicksUnrestricted ||
           (building != nullptr && building == m_allowedBuilding.Get());
}

void TutorMode::Save(vux::XmlNode& node) { WriteSavedText(node, L"TutorLessonId", m_lessonId); }

void TutorMode::Load(vux::XmlNode& node) { m_lessonId = node.GetChildText(L"TutorLessonId", std::wstring()); }

} // namespace CityCore
