#pragma once
// The running game's answer to a click on a building that waits for a
// service: the price is paid and the service starts, once per request.

#include "core/RefCounter.h"
#include "model/city/CityModel.h"
#include "model/city/CityModelEventSink.h"

namespace CityCore {

class PlayCity;

class ServicePayment : public virtual vux::RefCounter, public CityModelEventSink {
public:
    // Listens to the city's model from now until it goes.
    explicit ServicePayment(PlayCity* city);
    ~ServicePayment() override;
    ServicePayment(const ServicePayment&) = delete;
    ServicePayment& operator=(const ServicePayment&) = delete;

    // The balance must cover the price (the overdue price once overdue).
    // Only a click that starts the service is charged: the view fires a
    // click for every press, and a second press must not pay again.
    void ClickManage(CityModel* model, Building* building) override;

private:
    PlayCity* m_city;
    vux::RefCounterPtr<CityModel> m_model;
};

} // namespace CityCore
