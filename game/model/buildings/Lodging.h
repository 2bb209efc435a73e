#pragma once
// A building that houses guests and earns its CapacityIncome per guest and
// day.

#include <cstdint>

#include "core/EventSource.h"
#include "model/buildings/Building.h"

namespace CityCore {

class Lodging;

class LodgingEventSink {
public:
    virtual ~LodgingEventSink() = default;
    virtual void GuestCountChanged(Lodging* /*lodging*/) {}
};

class Lodging : public Building {
public:
    explicit Lodging(const vux::RefCounterPtr<BuildingInfo>& info);

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;
    std::int64_t GetDailyIncome() const override;

    vux::EventSourceT<LodgingEventSink>& GetLodgingEvents() { return m_lodgingEvents; }

    int GetGuestCount() const { return m_guestCount; }
    // Fires GuestCountChanged only when the count changes.
    void SetGuestCount(int count);

private:
    vux::EventSourceT<LodgingEventSink> m_lodgingEvents;
    int m_guestCount = 0;
};

} // namespace CityCore
