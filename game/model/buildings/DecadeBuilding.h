#pragma once
// The landmark of one decade, built part by part on its site: a ground tile
// of the decade whose element has one frame per construction stage.

#include <cstdint>
#include <string>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/CityTime.h"
#include "model/base/ValueTypes.h"
#include "model/buildings/WorkSite.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundMapSource.h"
#include "model/map/GroundTile.h"

namespace CityCore {

class DecadeBuilding;

class DecadeBuildingEventSink {
public:
    virtual ~DecadeBuildingEventSink() = default;
    // The player asks for the next part; a listener that takes the order
    // sets `accepted`.
    virtual void PartRequested(DecadeBuilding* /*building*/, bool& /*accepted*/) {}
    virtual void PartCompleted(DecadeBuilding* /*building*/) {}
};

// Passes the events of every decade building on to one set of listeners.
class DecadeBuildingEventRelay : public DecadeBuildingEventSink {
public:
    void PartRequested(DecadeBuilding* building, bool& accepted) override {
        m_events.FireEvent(&DecadeBuildingEventSink::PartRequested, building, accepted);
    }
    void PartCompleted(DecadeBuilding* building) override {
        m_events.FireEvent(&DecadeBuildingEventSink::PartCompleted, building);
    }

    vux::EventSourceT<DecadeBuildingEventSink>& GetEvents() { return m_events; }

private:
    vux::EventSourceT<DecadeBuildingEventSink> m_events;
};

class DecadeBuildingWorkSite : public WorkSite {
public:
    explicit DecadeBuildingWorkSite(DecadeBuilding& building) : m_building(&building) {}
    DecadeBuildingWorkSite(const DecadeBuildingWorkSite&) = delete;
    DecadeBuildingWorkSite& operator=(const DecadeBuildingWorkSite&) = delete;

    vux::RectI GetFootprint() const override;
    FloatPair GetMapPoint() const override;
    // Tasks on the landmark have no queue marks.
    void SetQueueNumber(int /*number*/) override {}

    DecadeBuilding& GetBuilding() const { return *m_building; }

private:
    DecadeBuilding* m_building;
};

// Finds the first visible tile of a "DecadeBuildings" element that begins in
// the decade.
class DecadeBuildingTileOperation : public GroundTileOperation {
public:
    explicit DecadeBuildingTileOperation(int decade) : m_decade(decade) {}
    bool Apply(GroundTile* tile) override;

    const vux::RefCounterPtr<GroundTile>& GetFound() const { return m_found; }

private:
    int m_decade;
    vux::RefCounterPtr<GroundTile> m_found;
};

class DecadeBuilding : public vux::XmlSerializable,
                       public virtual vux::RefCounter,
                       public vux::EventSourceT<DecadeBuildingEventSink> {
public:
    static constexpr float kDefaultPartBuildTime = 5.0f;

    // Throws "There is no decade building for decade: <d>" when the decade
    // has no site.
    DecadeBuilding(GroundMapSource* ground, int decade);
    // Without a site, for Load.
    explicit DecadeBuilding(GroundMapSource* ground);
    DecadeBuilding(const DecadeBuilding&) = delete;
    DecadeBuilding& operator=(const DecadeBuilding&) = delete;

    std::wstring GetInternalName() const;
    std::wstring GetDisplayName() const;

    // Asks the listeners to take the order of the next part.
    bool RequestPart();
    // Progress of the part under construction; at 1 the part is complete.
    // True when this call completed a part.
    bool SetPartProgress(float progress, const CityTime& now);

    const vux::RefCounterPtr<GroundTile>& GetSite() const { return m_site; }
    int GetDecadeIndex() const { return m_site ? m_site->FirstDecade : 0; }
    FloatPair GetMapPoint() const { return m_mapPoint; }
    int GetPartIndex() const { return m_partIndex; }
    float GetProgress() const { return m_progress; }
    const CityTime& GetPartTime() const { return m_partTime; }
    float GetPartBuildTime() const { return m_partBuildTime; }
    std::int64_t GetNextPartCost() const { return m_nextPartCost; }
    FloatPair GetActorPosition() const { return m_actorPosition; }
    FloatPair GetButtonPosition() const { return m_buttonPosition; }
    DecadeBuildingWorkSite& GetWorkSite() { return m_workSite; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    void FindSite(int decade);
    void ShowProgress();
    void ReadPartData();

    GroundMapSource* m_ground;
    vux::RefCounterPtr<GroundTile> m_site;
    FloatPair m_mapPoint;
    int m_partIndex = 0;
    float m_progress = 0.0f;
    CityTime m_partTime;
    float m_partBuildTime = kDefaultPartBuildTime;
    std::int64_t m_nextPartCost = 0;
    FloatPair m_actorPosition;
    FloatPair m_buttonPosition;
    DecadeBuildingWorkSite m_workSite{*this};
};

// The decade's landmark into `out`; false, leaving `out` alone, when the
// decade has none or the descriptions cannot be read.
bool CreateDecadeBuilding(GroundMapSource* ground, int decade, vux::RefCounterPtr<DecadeBuilding>& out);

} // namespace CityCore
