// The hint rules said unasked when a building closes for a service or the stars fall.
#include "game/screens/hints/HintAnnouncer.h"

#include "game/cityview/AutoHintGenerator.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/hints/HintGenerator.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/BuildingStates.h"
#include "model/city/TutorMode.h"
#include "model/level/Disaster.h"
#include "model/level/LevelGoals.h"
#include "model/play/PlayCity.h"
#include "screens/core/MessageDescription.h"

namespace Tidewell {

HintAnnouncer::HintAnnouncer(CityScreen& cityScreen, HintGenerator& generator)
    : m_cityScreen(cityScreen), m_generator(generator), m_model(cityScreen.GetPlayCity().GetCityModel()) {
    m_model->AddEventSink(this);
}

HintAnnouncer::~HintAnnouncer() { m_model->RemoveEventSink(this); }

void HintAnnouncer::NewLevel() {
    m_serviceCallDue = false;
    m_serviceCallAnnounced = false;
    m_starsBefore = 0;
}

void HintAnnouncer::ClickStateChanged(CityCore::CityModel*, CityCore::Building* building, int flags) {
    if ((flags & CityCore::BuildingEventSink::kKindChanged) != 0 && building->GetClickState().IsPending() &&
        !m_serviceCallAnnounced)
        m_serviceCallDue = true;
}

void HintAnnouncer::TotalsChanged(CityCore::CityModel* model, const CityCore::CityInfo& previous) {
    const int before = CityCore::AttractivityToStars(previous.Attractivity);
    if (CityCore::AttractivityToStars(model->GetCityInfo().Attractivity) >= before) return;
    // Beds that outgrew the places to relax have their own automatic hint.
    if (IsAttractivityDropFromBeds(previous, model->GetCityInfo())) return;
    if (before > m_starsBefore) m_starsBefore = before;
}

void HintAnnouncer::Update() {
    CityCore::PlayCity& city = m_cityScreen.GetPlayCity();
    if (city.GetTutorMode()->IsActive() || city.IsDemolishMode()) return;
    const vux::RefCounterPtr<CityCore::Disaster>& disaster = city.GetDisaster();
    if (disaster && !disaster->GetHurricanes().empty()) return;
    if (m_serviceCallDue) AnnounceServiceCall();
    if (m_starsBefore > 0) AnnounceStarsFall();
}

void HintAnnouncer::AnnounceServiceCall() {
    m_serviceCallDue = false;
    vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
    vux::MessageDescription message;
    // A call the player has answered meanwhile needs no word; the next one of the level gets it.
    if (!m_generator.Generate(handler, message, HintTopic::ServiceCall)) return;
    // The closure stops the heroine's list, so it goes over whatever the panel says.
    m_cityScreen.GetCityContext().GetCityObjects().ShowHintText(message, true, handler.Get());
    m_serviceCallAnnounced = true;
    // It says all that the general notice of a service call would.
    AutoHintMarks::ServiceCallShown() = true;
}

void HintAnnouncer::AnnounceStarsFall() {
    if (CityCore::AttractivityToStars(m_model->GetCityInfo().Attractivity) >= m_starsBefore) {
        m_starsBefore = 0;
        return;
    }
    // A busy panel keeps the explanation for a later frame; asked only when it can be shown, the rules glide the
    // map once.
    CityObjects& objects = m_cityScreen.GetCityContext().GetCityObjects();
    if (!objects.GetHintPanel().IsFree()) return;
    m_starsBefore = 0;
    vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
    vux::MessageDescription message;
    if (m_generator.Generate(handler, message, HintTopic::StarsFell))
        objects.ShowHintText(message, false, handler.Get());
}

} // namespace Tidewell
