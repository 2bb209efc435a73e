#pragma once
// The running game's desk for what may happen next to buildings: the build
// menu's offer, when and where a service is requested, which building plays
// its fancy animation, and the decade building of each decade.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/CityTime.h"
#include "model/base/EnumNames.h"
#include "model/buildings/Building.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/city/CityContext.h"
#include "model/content/BuildingInfoFactory.h"

namespace CityCore {

class BuildingList;

struct BuildingOfficeSettings {
    bool Enabled = true;
    int MaxCount = 3;
    float AddPeriod = 100.0f;
    float BuildingManagementPeriod = 100.0f;
    float DelayAfterLevelStart = 100.0f;
    int FancyMaxCount = 5;
    // A fraction: the setting is in percent.
    float FancyMaxPercent = 0.25f;
    float MinAnimationTime = 6.0f;
    float MaxAnimationTime = 20.0f;
    float MinQuarantineTime = 4.0f;
    float MaxQuarantineTime = 8.0f;

    // The project settings of "GameParameters/ClickManagement" and
    // "GameParameters/BuildingFancyAnimation".
    static BuildingOfficeSettings Read();
};

class BuildingOffice : public virtual vux::RefCounter, public vux::XmlSerializable {
public:
    // Far beyond any level count; a damaged save cannot make the slots huge.
    static constexpr int kMaxDecade = 10000;

    explicit BuildingOffice(CityContext* city);
    ~BuildingOffice() override;
    BuildingOffice(const BuildingOffice&) = delete;
    BuildingOffice& operator=(const BuildingOffice&) = delete;

    // StartYear + level number - 1.
    int GetCurrentYear() const;

    // The build menu of a category: cheapest first by the cost of the type
    // one builds first on the way to the entry.
    void GetAvailableBuildings(BuildingInfoList& out, BuildingCategory category) const;
    BuildingInfoList GetAvailableBuildings(BuildingCategory category) const {
        BuildingInfoList list;
        GetAvailableBuildings(list, category);
        return list;
    }
    bool IsAvailable(const BuildingInfo& type) const;
    bool IsTooExpensive(const BuildingInfo& type) const;
    bool IsUpgradeAvailable(const BuildingInfo& type) const;

    // Whether a service is to be requested now, and for which building and
    // kind; the building may be set even when the answer is false.
    bool ChooseClickManagement(vux::RefCounterPtr<Building>& building, ClickManagementKind& kind);

    // One frame of fancy animations: at most one starts.
    void UpdateFancyAnimations(float dt);
    // The view reports the end of a building's animation; an end for a
    // building that is not animating is ignored, so the count cannot drift.
    void EndFancyAnimation(Building* building);
    int GetRunningFancyAnimations() const { return static_cast<int>(m_animating.size()); }
    // In the order they started; a building removed from the city stays
    // until the next frame of animations.
    const std::vector<vux::RefCounterPtr<Building>>& GetAnimating() const { return m_animating; }
    bool IsAnimating(const Building* building) const { return m_animatingSet.contains(building); }
    // Changes whenever a building starts or stops animating.
    std::uint64_t GetAnimatingRevision() const { return m_animatingRevision; }
    bool IsInQuarantine(const Building* building) const;

    // The decade building of a decade (from 1), created on the first request;
    // empty when the decade has none.
    vux::RefCounterPtr<DecadeBuilding> GetDecadeBuilding(int decade);
    void GetDecadeBuilding(int decade, vux::RefCounterPtr<DecadeBuilding>& out) { out = GetDecadeBuilding(decade); }
    // Forwards the events of every decade building held here.
    DecadeBuildingEventRelay& GetDecadeRelay() { return m_decadeRelay; }

    const BuildingOfficeSettings& GetSettings() const { return m_settings; }
    const CityTime& GetLastClickManagement() const { return m_lastClickManagement; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    float SecondsIntoYear() const;
    bool IsInCity(const Building* building) const;

    CityContext* m_city;
    BuildingOfficeSettings m_settings;
    CityTime m_lastClickManagement;
    std::vector<std::pair<vux::RefCounterPtr<Building>, float>> m_quarantine;
    std::vector<vux::RefCounterPtr<Building>> m_animating;
    // The same buildings, for the questions asked every frame.
    std::unordered_set<const Building*> m_animatingSet;
    std::uint64_t m_animatingRevision = 0;
    // The city's list and its revision when the animating buildings were last checked against it: while neither
    // changes, every animating building is still in the city.
    const BuildingList* m_checkedList = nullptr;
    std::uint64_t m_checkedRevision = 0;
    struct DecadeSlot {
        bool created = false;
        vux::RefCounterPtr<DecadeBuilding> building;
    };
    std::vector<DecadeSlot> m_decadeSlots;
    DecadeBuildingEventRelay m_decadeRelay;

    void ReleaseDecadeBuildings();
};

} // namespace CityCore
