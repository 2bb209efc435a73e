#pragma once
// Building permits of the current level: a construction takes one while any are
// left; a demolition or a cancelled construction gives one back.

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/LevelIndexSource.h"

namespace CityCore {

class BuildLicense;

class BuildLicenseEvenSink {
public:
    virtual ~BuildLicenseEvenSink() = default;
    virtual void LicenseSpent(BuildLicense* /*license*/) {}
    virtual void LicenseReturned(BuildLicense* /*license*/) {}
};

class BuildLicense : public virtual vux::RefCounter,
                     public vux::XmlSerializable,
                     public vux::EventSourceT<BuildLicenseEvenSink> {
public:
    explicit BuildLicense(LevelIndexSource* city);

    void ResetForLevel();
    int GetAvailable() const { return m_available; }
    int GetTotal() const { return m_total; }

    // True when a permit was taken; with none left the construction goes on
    // and nothing is counted.
    bool Spend();
    // No upper bound: demolitions may raise the count above the total.
    void Return();

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    LevelIndexSource* m_city;
    int m_available = 0;
    int m_total = 0;
};

} // namespace CityCore
