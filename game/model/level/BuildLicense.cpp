// The level's building permits: taken by constructions, given back, and saved
#include "model/level/BuildLicense.h"

#include <algorithm>
#include <climits>

#include "core/Log.h"
#include "core/XmlNode.h"
#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

// m_city is read at once by ResetForLevel, so it must be non-null when the license is constructed.
// Construction also creates the level descriptions singleton on first use.
BuildLicense::BuildLicense(LevelIndexSource* city) : m_city(city) { ResetForLevel(); }

void BuildLicense::ResetForLevel() {
    const int levelIndex = m_city->GetLevelIndex();
    vux::RefCounterPtr<LevelDescription> level = LevelDescriptionsFactory::Instance().GetLoader().FindLevel(levelIndex);
    // An unknown level index gives zero permits and a warning instead of an error.
    if (!level) {
        vux::Log(vux::LogWarning) << L"Build license: no level with index " << levelIndex << L"; no permits.";
        m_total = m_available = 0;
        return;
    }
    m_total = m_available = level->BuildingLicense;
}

// LicenseSpent is fired only when a permit was actually taken.
bool BuildLicense::Spend() {
    if (m_available <= 0) return false;
    --m_available;
    FireEvent(&BuildLicenseEvenSink::LicenseSpent, this);
    return true;
}

// LicenseReturned fires on every call.
void BuildLicense::Return() {
    ++m_available;
    FireEvent(&BuildLicenseEvenSink::LicenseReturned, this);
}

// The spent count is saved, not the available count, so Load can measure it against the current
// level's total.
void BuildLicense::Save(vux::XmlNode& node) {
    vux::WriteXmlValue<int>(node, L"BuildLicenseSpent", m_total - m_available);
}

void BuildLicense::Load(vux::XmlNode& node) {
    // The reset comes first, so m_total reflects the current level before the spent count is
    // subtracted. For example, a total of 5 and 2 spent gives 3. A spent count of 7 gives -2,
    // which becomes 0. A spent count of -3 gives 8, above the total, as Return also allows.
    ResetForLevel();
    const int spent = vux::ReadRequiredXmlValue<int>(node, L"BuildLicenseSpent");
    // Computed wide: a garbled count must not overflow.
    const std::int64_t available = static_cast<std::int64_t>(m_total) - spent;
    m_available = available < 1 ? 0 : static_cast<int>(std::min<std::int64_t>(available, INT_MAX));
}

} // namespace CityCore
