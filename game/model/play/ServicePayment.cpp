// Paying for a clicked service request and starting the service, once per request
#include "model/play/ServicePayment.h"

#include "model/play/PlayCity.h"

namespace CityCore {

// The model is held by a counted pointer, so the destructor can unregister from the same model it
// registered with.
ServicePayment::ServicePayment(PlayCity* city) : m_city(city), m_model(city->GetCityModel()) {
    if (m_model) m_model->AddEventSink(this);
}

ServicePayment::~ServicePayment() {
    if (m_model) m_model->RemoveEventSink(this);
}

void ServicePayment::ClickManage(CityModel* /*model*/, Building* building) {
    // Holds a reference to the building while the charge and the events run.
    const vux::RefCounterPtr<Building> held(building);
    BankAccount& account = *m_city->GetBankAccount();
    const std::int64_t price = building->GetClickState().GetCost();
    // The price is checked before Accept, so a refused click changes nothing; a price equal to the
    // balance is paid.
    if (price > account.GetBalance()) {
        m_city->FireEvent(&PlayCityEventSink::NotEnoughMoney, m_city);
        return;
    }
    // When Accept fails, as on a second press, nothing is charged.
    if (!building->GetClickState().Accept()) return;
    account.Spend(price, &building->GetWorkSite());
    m_city->FireEvent(&PlayCityEventSink::BuildingsChanged, m_city);
}

} // namespace CityCore
