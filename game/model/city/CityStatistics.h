#pragma once
// Counts of the current level for the statistics screen and the balance
// records: buildings finished, upgraded and removed (in total and per type)
// and the services requested, accepted and let run overdue.

#include <map>
#include <string>

#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/city/CityModel.h"
#include "model/city/CityModelEventSink.h"
#include "model/city/CityModelSource.h"

namespace CityCore {

class BuildingStatistics : public vux::XmlSerializable {
public:
    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    int BuildCount = 0;
    int UpgradeCount = 0;
    int DemlishCount = 0;
};

class ClickManagmentStatistics : public vux::XmlSerializable {
public:
    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    int HappenedCount = 0;
    int AcceptedCount = 0;
    int OverdueCount = 0;
    // Seconds the buildings waited before their services were accepted.
    double TotalReactionTime = 0.0;
};

class CityStatistics : public virtual vux::RefCounter, public vux::XmlSerializable, public CityModelEventSink {
public:
    using DetailMap = std::map<std::wstring, BuildingStatistics>;

    // Listens to the city's model from now until it goes.
    explicit CityStatistics(CityModelSource* city);
    CityStatistics(CityModelSource* city, const vux::RefCounterPtr<CityModel>& model);
    ~CityStatistics() override;
    CityStatistics(const CityStatistics&) = delete;
    CityStatistics& operator=(const CityStatistics&) = delete;

    // Every level counts from zero.
    void Reset();

    const BuildingStatistics& GetBuildings() const { return m_buildings; }
    const DetailMap& GetDetail() const { return m_detail; }
    const ClickManagmentStatistics& GetClickManagement() const { return m_clickManagement; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    void BuildingRemoved(CityModel* model, Building* building) override;
    void Built(CityModel* model, Building* building) override;
    void ClickManagementAccepted(CityModel* model, Building* building) override;
    void ClickStateChanged(CityModel* model, Building* building, int flags) override;

private:
    CityModelSource* m_city;
    vux::RefCounterPtr<CityModel> m_model;
    BuildingStatistics m_buildings;
    DetailMap m_detail;
    ClickManagmentStatistics m_clickManagement;
};

} // namespace CityCore
