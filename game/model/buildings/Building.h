#pragma once
// One building on the city map: an instance of a building type at a cell,
// with its own construction, painting, aging, services and demolition.
// Lodging, Recreation and Leisure add guests and income.

#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/EventSource.h"
#include "core/Guid.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/CityTime.h"
#include "model/base/EnumNames.h"
#include "model/base/ValueTypes.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/BuildingStates.h"
#include "model/buildings/WorkSite.h"
#include "model/content/BuildingInfo.h"

namespace CityCore {

class Building;

// The distance of two cell rectangles (right and bottom exclusive): 0 when
// they touch or overlap, else the gap (Chebyshev between the nearest
// corners when apart both ways).
float GetRectDistance(const vux::RectI& a, const vux::RectI& b);

class BuildingWorkSite : public WorkSite {
public:
    explicit BuildingWorkSite(Building& building) : m_building(&building) {}
    BuildingWorkSite(const BuildingWorkSite&) = delete;
    BuildingWorkSite& operator=(const BuildingWorkSite&) = delete;

    vux::RectI GetFootprint() const override;
    FloatPair GetMapPoint() const override;
    void SetQueueNumber(int number) override;

    Building& GetBuilding() const { return *m_building; }

private:
    Building* m_building;
};

class Building : public virtual vux::RefCounter, public vux::XmlSerializable {
public:
    static constexpr const wchar_t* kElementName = L"Building";

    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    ~Building() override = default;

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;
    virtual bool IsWorking() const;
    virtual std::int64_t GetDailyIncome() const { return 0; }

    vux::EventSourceT<BuildingEventSink>& GetEvents() { return m_events; }
    const vux::EventSourceT<BuildingEventSink>& GetEvents() const { return m_events; }

    const vux::RefCounterPtr<BuildingInfo>& GetInfo() const { return m_info; }
    std::wstring GetTypeId() const { return m_info->InternalName; }
    std::wstring GetDisplayName() const { return m_info->GetDisplayName(); }
    BuildingCategory GetCategory() const { return static_cast<BuildingCategory>(m_info->BuildingCategory); }

    const vux::Guid& GetId() const { return m_id; }
    IntPair GetPosition() const { return m_position; }
    const CityTime& GetBuildTime() const { return m_buildTime; }
    // Stamped by the records when the building becomes ready.
    void SetBuildTime(const CityTime& time) { m_buildTime = time; }

    bool IsFocused() const { return m_focused; }
    // Fires FocusChanged only when the flag changes.
    void SetFocused(bool focused);

    // The two map points the city view computes when it creates the
    // building's drawer; 0 until then.
    FloatPair GetMapPoint(int index) const { return index == 0 ? m_mapPoints[0] : m_mapPoints[1]; }
    void SetMapPoints(FloatPair first, FloatPair second);
    // The names the presentation uses for the two points.
    FloatPair GetSitePosition() const { return m_mapPoints[0]; }
    FloatPair GetMarkerPosition() const { return m_mapPoints[1]; }

    BuildingWorkSite& GetWorkSite() { return m_workSite; }
    int GetQueueNumber() const { return m_queueNumber; }
    void SetQueueNumber(int number) { m_queueNumber = number; }
    // The colour the view draws the building with; the model keeps it white.
    const vux::Color& GetTint() const { return m_tint; }
    void SetTint(const vux::Color& tint) { m_tint = tint; }

    BuildingBuildState& GetBuildState() { return m_build; }
    const BuildingBuildState& GetBuildState() const { return m_build; }
    BuildingDemolishState& GetDemolishState() { return m_demolish; }
    const BuildingDemolishState& GetDemolishState() const { return m_demolish; }
    BuildingAgingState& GetAgingState() { return m_aging; }
    const BuildingAgingState& GetAgingState() const { return m_aging; }
    BuildingPaintState& GetPaintState() { return m_paint; }
    const BuildingPaintState& GetPaintState() const { return m_paint; }
    BuildingClickState& GetClickState() { return m_click; }
    const BuildingClickState& GetClickState() const { return m_click; }

    bool IsFullyBuilt() const { return m_build.BuildProgress >= 1.0f; }
    // Not paintable, or it has a colour.
    bool IsPaintedEnough() const;
    bool IsReady() const;

    // Cells covered: Position to Position + size, right and bottom exclusive.
    vux::RectI GetFootprint() const;
    // 0 for touching or overlapping footprints, else the gap in cells
    // (Chebyshev between the nearest corners when apart both ways).
    float GetDistance(const Building& other) const;

    // Where the character stands to work, in cells.
    FloatPair GetBuildPosition() const;
    FloatPair GetDemolishPosition() const;
    FloatPair GetPaintPosition() const;
    // kind 0 clean, 1 deliver, 2 repair.
    FloatPair GetClickPosition(ClickManagementKind kind) const;

    // Fires one event of the building.
    template <class Op, class... Args>
    void Fire(Op operation, Args&&... args) {
        m_events.FireEvent(operation, this, std::forward<Args>(args)...);
    }

protected:
    // Subclasses pass their category; a type of another one is refused with
    // the invalid-argument error naming `constructorName`.
    Building(const vux::RefCounterPtr<BuildingInfo>& info, int category, const wchar_t* constructorName);

private:
    friend vux::RefCounterPtr<Building> CreateBuilding(const vux::RefCounterPtr<BuildingInfo>& info, bool isUpgrade,
                                                       IntPair position, const CityTime& time);

    vux::EventSourceT<BuildingEventSink> m_events;
    vux::RefCounterPtr<BuildingInfo> m_info;
    vux::Guid m_id;
    IntPair m_position;
    CityTime m_buildTime;
    bool m_focused = false;
    FloatPair m_mapPoints[2];
    BuildingWorkSite m_workSite{*this};
    BuildingBuildState m_build{*this};
    BuildingDemolishState m_demolish{*this};
    BuildingAgingState m_aging{*this};
    BuildingPaintState m_paint{*this};
    BuildingClickState m_click{*this};
    int m_queueNumber = 0;
    // No reference back to the building itself: a counted one would keep
    // every building alive for ever.
    vux::Color m_tint{255, 255, 255, 255};
};

// The subclass of the type's category with a fresh id; any other category
// throws "Error creation new building. Unsupported building category: ...".
vux::RefCounterPtr<Building> CreateBuilding(const vux::RefCounterPtr<BuildingInfo>& info, bool isUpgrade,
                                            IntPair position, const CityTime& time);
// Reads a saved "Building" element; its type comes from "TypeId".
vux::RefCounterPtr<Building> LoadBuilding(vux::XmlNode& node);

bool CanUpgradeBuilding(const Building& building);
bool CanDemolishBuilding(const Building& building);

} // namespace CityCore
