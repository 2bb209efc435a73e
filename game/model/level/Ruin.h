#pragma once
// What a hurricane leaves of a building: first the doomed building itself,
// then, once it is removed, a fading ruin over its footprint.

#include <string>

#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/ValueTypes.h"
#include "model/buildings/Building.h"
#include "model/city/CityModelSource.h"

namespace CityCore {

class Ruin : public vux::XmlSerializable, public virtual vux::RefCounter {
public:
    static constexpr float kDefaultLiveInterval = 30.0f;

    // A ruin of the building, which still stands.
    Ruin(CityModelSource* city, const vux::RefCounterPtr<Building>& building);
    // An empty ruin to load into.
    explicit Ruin(CityModelSource* city);

    // Once the hurricane has arrived: forgets the building, then removes it
    // from the city. Returns true when that happened in this call.
    bool UpdateDestroy();
    // Fades; true once fully faded.
    bool UpdateDying(float dt);

    // The ruin picture of the destroyed type; empty for an unknown type.
    std::wstring GetImageName() const;

    bool Contains(FloatPair position) const;
    bool Overlaps(const CellArea& area) const;

    const vux::RefCounterPtr<Building>& GetBuilding() const { return m_building; }
    const std::wstring& GetBuildingId() const { return BuildingId; }
    const CellArea& GetOccupiedArea() const { return m_area; }
    float GetDyingProgress() const { return DyingProgress; }
    float GetLiveInterval() const { return m_liveInterval; }

    std::wstring BuildingId;
    bool DestroyStarted = false;
    float DyingProgress = 0.0f;

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    CityModelSource* m_city;
    vux::RefCounterPtr<Building> m_building;
    CellArea m_area;
    float m_liveInterval = kDefaultLiveInterval;
};

// The cells a building covers.
CellArea GetBuildingArea(const Building& building);

} // namespace CityCore
