#pragma once
// Every building of the city in one list and three category lists, and the
// city's totals. The model listens to each building, relays its events with
// a log line, and redistributes the guests whenever a change can move them.

#include <string>

#include "core/EventSource.h"
#include "core/Guid.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/LeisureList.h"
#include "model/buildings/LodgingList.h"
#include "model/city/CityClock.h"
#include "model/city/CityInfo.h"
#include "model/city/CityModelEventSink.h"

namespace CityCore {

class CityModel : public virtual vux::RefCounter,
                  public vux::EventSourceT<CityModelEventSink>,
                  public vux::XmlSerializable,
                  public BuildingEventSink {
public:
    explicit CityModel(const vux::RefCounterPtr<CityClock>& clock);
    ~CityModel() override;
    CityModel(const CityModel&) = delete;
    CityModel& operator=(const CityModel&) = delete;

    // A new building at the cell; it works only once built, so the guests
    // stay where they are.
    vux::RefCounterPtr<Building> AddBuilding(const vux::RefCounterPtr<BuildingInfo>& type, IntPair position);
    void RemoveBuilding(Building* building);
    // The new building takes the old one's place, marked as an upgrade.
    vux::RefCounterPtr<Building> UpgradeBuilding(Building* oldBuilding, const vux::RefCounterPtr<BuildingInfo>& type);
    // The building a saved reference names: none for the all-zero GUID; an
    // unknown GUID raises the missing-child error on `childName`.
    void LoadBuildingReference(vux::XmlNode& node, const std::wstring& childName,
                               vux::RefCounterPtr<Building>& out) const;

    // Spreads the guests, balances the leisures and recomputes the totals;
    // nothing while a redistribution runs.
    void RedistributeGuests(Leisure* opened, bool withEvent);

    const vux::RefCounterPtr<BuildingList>& GetBuildings() const { return m_buildings; }
    const vux::RefCounterPtr<LodgingList>& GetLodgings() const { return m_lodgings; }
    const vux::RefCounterPtr<RecreationList>& GetRecreations() const { return m_recreations; }
    const vux::RefCounterPtr<LeisureList>& GetLeisures() const { return m_leisures; }
    const CityInfo& GetCityInfo() const { return m_info; }
    const vux::RefCounterPtr<Building>& GetFocusedBuilding() const { return m_focused; }
    const vux::RefCounterPtr<CityClock>& GetClock() const { return m_clock; }

    bool IsLeisureRandomMode() const { return m_leisureRandomMode; }
    void SetLeisureRandomMode(bool randomMode) { m_leisureRandomMode = randomMode; }
    bool IsBusy() const { return m_busy; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    void StartBuild(Building* building) override;
    void BuiltUnpainted(Building* building) override;
    void Built(Building* building) override;
    void Painted(Building* building) override;
    void WorkingChanged(Building* building) override;
    void AgingStarted(Building* building) override;
    void AgingChanged(Building* building) override;
    void ClickManage(Building* building) override;
    void ClickManagementAccepted(Building* building) override;
    void ClickStateChanged(Building* building, int flags) override;
    void StartDemolishing(Building* building) override;
    void FocusChanged(Building* building) override;

private:
    CityTime Now() const;
    void Attach(const vux::RefCounterPtr<Building>& building);
    void Detach(Building* building);
    void Clear();
    float ComputeAttractivity(int guests, int capacity, int demand) const;

    vux::RefCounterPtr<CityClock> m_clock;
    CityInfo m_info;
    vux::RefCounterPtr<BuildingList> m_buildings;
    vux::RefCounterPtr<LodgingList> m_lodgings;
    vux::RefCounterPtr<RecreationList> m_recreations;
    vux::RefCounterPtr<LeisureList> m_leisures;
    vux::RefCounterPtr<Building> m_focused;
    bool m_leisureRandomMode = true;
    bool m_busy = false;
};

} // namespace CityCore
