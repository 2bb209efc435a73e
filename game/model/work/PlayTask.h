#pragma once
// One job of the player's character: build, paint, upgrade, demolish, serve
// a service request or build the next part of the decade building. A task
// charges its price when ordered (never when loaded), refunds it when
// cancelled, and each frame walks the character to its work position and
// advances its target.

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/CityTime.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingStates.h"
#include "model/buildings/WorkSite.h"
#include "model/level/LevelContext.h"
#include "model/work/ActorGirl.h"

namespace CityCore {

// Selects the constructors that make an empty task for Load.
struct TaskLoadTag {};

class PlayTask : public vux::XmlSerializable, public virtual vux::RefCounter {
public:
    explicit PlayTask(LevelContext* city) : m_city(city) {}
    PlayTask(const PlayTask&) = delete;
    PlayTask& operator=(const PlayTask&) = delete;

    // "TaskId" = the type name, then the task's own values.
    void Save(vux::XmlNode& node) override;
    // A "TaskId" other than the type name fails on "TaskId".
    void Load(vux::XmlNode& node) override;

    virtual std::wstring GetTypeName() const = 0;
    virtual std::wstring GetKindName() const = 0;
    virtual bool CanStart() const { return true; }
    // One frame of work; true when done.
    virtual bool Update(ActorGirl& girl, float dt) = 0;
    // Undoes the task's effects; false refuses. Forced when its building is
    // about to be demolished.
    virtual bool Cancel(bool forced) = 0;
    virtual bool IsCancellable() const { return true; }
    virtual float GetProgress() const = 0;
    virtual WorkSite* GetWorkSite() const = 0;
    virtual BuildingClickState* GetClickRequest() const { return nullptr; }

    LevelContext* GetCity() const { return m_city; }

    // For loads only: a saved building reference naming no building of the
    // city takes this building outside the city in place of failing. It
    // stands for a building an upgrade replaced while the order waited behind
    // it; such an order is loaded only to be cancelled (PlayActor::Load).
    void SetGoneBuildingStandIn(const vux::RefCounterPtr<Building>& standIn) { m_goneStandIn = standIn; }

protected:
    virtual void SaveValues(vux::XmlNode& node) = 0;
    virtual void LoadValues(vux::XmlNode& node) = 0;

    void Charge(std::int64_t amount, const void* place) const;
    void Refund(std::int64_t amount) const;
    CityTime Now() const;
    bool IsClockStopped() const;
    // Still one of the city's buildings: not removed, not replaced by an upgrade.
    bool IsInCity(const Building& building) const;
    // A saved building reference that must name a building of the city.
    vux::RefCounterPtr<Building> LoadRequiredBuilding(vux::XmlNode& node, const std::wstring& childName) const;
    vux::RefCounterPtr<Building> LoadOptionalBuilding(vux::XmlNode& node, const std::wstring& childName) const;
    static void SaveBuilding(vux::XmlNode& node, const std::wstring& childName, const Building* building);

    LevelContext* m_city;

private:
    vux::RefCounterPtr<Building> m_goneStandIn;
};

// Progress shown in the panel stays within 0..1.
float ClampProgress(float value);

} // namespace CityCore
