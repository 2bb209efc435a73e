#pragma once
// The model's record of the tutorial: the lesson reached (saved, so a
// restarted program resumes there) and the switches through which running
// lessons restrict the city.

#include <string>

#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/buildings/Building.h"

namespace CityCore {

class TutorMode : public virtual vux::RefCounter, public vux::XmlSerializable {
public:
    static constexpr const wchar_t* kTutorOverMarker = L"TUTOR_OVER_MARKER";

    std::wstring GetLessonId() const { return m_lessonId; }
    void SetLessonId(const std::wstring& lessonId) { m_lessonId = lessonId; }
    // Also true before the first lesson is recorded: a new game starts in
    // the tutorial, and no service is requested until it ends.
    bool IsActive() const { return m_lessonId != kTutorOverMarker; }
    bool IsBuildingAllowed(const Building* building) const;

    bool AreClicksUnrestricted() const { return m_clicksUnrestricted; }
    void SetClicksUnrestricted(bool unrestricted) { m_clicksUnrestricted = unrestricted; }
    const vux::RefCounterPtr<Building>& GetAllowedBuilding() const { return m_allowedBuilding; }
    void SetAllowedBuilding(const vux::RefCounterPtr<Building>& building) { m_allowedBuilding = building; }
    float GetPopupOffset() const { return m_popupOffset; }
    void SetPopupOffset(float offset) { m_popupOffset = offset; }
    bool IsClickManagementAllowed() const { return m_clickManagementAllowed; }
    void SetClickManagementAllowed(bool allowed) { m_clickManagementAllowed = allowed; }
    bool IsLevelHeld() const { return m_levelHeld; }
    void SetLevelHeld(bool held) { m_levelHeld = held; }

    // Only the lesson id is saved; the switches belong to running lessons.
    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    std::wstring m_lessonId;
    bool m_clicksUnrestricted = true;
    vux::RefCounterPtr<Building> m_allowedBuilding;
    float m_popupOffset = 0.0f;
    bool m_clickManagementAllowed = false;
    bool m_levelHeld = false;
};

} // namespace CityCore
