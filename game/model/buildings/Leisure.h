#pragma once
// A building that earns its Rent while enough guests come; the city closes
// it (makes it redundant) when the guests do not cover its need.

#include <cstdint>

#include "core/EventSource.h"
#include "model/buildings/Building.h"

namespace CityCore {

class Leisure;

class LeisureEventSink {
public:
    virtual ~LeisureEventSink() = default;
    virtual void RedundancyChanged(Leisure* /*leisure*/) {}
};

class Leisure : public Building {
public:
    explicit Leisure(const vux::RefCounterPtr<BuildingInfo>& info);

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;
    bool IsWorking() const override;
    std::int64_t GetDailyIncome() const override;

    vux::EventSourceT<LeisureEventSink>& GetLeisureEvents() { return m_leisureEvents; }

    bool IsRedundant() const { return m_redundant; }
    // Fires RedundancyChanged, then WorkingChanged when that changed too.
    void SetRedundant(bool redundant);
    // The guests it needs: its type's NeedGuests once built, else 0.
    int GetNeedGuests() const;

private:
    vux::EventSourceT<LeisureEventSink> m_leisureEvents;
    bool m_redundant = false;
};

} // namespace CityCore
