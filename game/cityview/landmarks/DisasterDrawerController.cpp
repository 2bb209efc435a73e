// Following the hurricanes and ruins of the running game.
#include "game/cityview/landmarks/DisasterDrawerController.h"

#include "core/Log.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/landmarks/HurricaneDrawer.h"
#include "game/cityview/landmarks/RuinDrawer.h"
#include "screens/core/Screen.h"

namespace Tidewell {

// m_disaster comes from the play city and may be null; the constructor and the destructor both
// check it before registering or removing the event sink.
DisasterDrawerController::DisasterDrawerController(CityCore::MapDrawer* mapDrawer, PlayCityContext* cityContext)
    : m_mapDrawer(mapDrawer), m_cityContext(cityContext), m_disaster(cityContext->GetPlayCity().GetDisaster()) {
    // The disaster objects are loaded once here. Every hurricane and ruin drawer this controller
    // makes clones its emitter, picture or sound from this one list.
    m_objects = vux::TObjectList::LoadFromResource(kObjectsPath, cityContext->GetScreen(), vux::LoadProgress());
    m_demolishSound = CloneRequiredOverlayObject<vux::TTavoSound>(*m_objects, L"Demolish");
    // The warning sound is optional. When it is missing, m_warningSound stays null and
    // HurricaneAnnounced skips it. The demolish sound above is required.
    if (!CloneOverlayObject(*m_objects, L"HurricaneWarning", m_warningSound))
        vux::Log(vux::LogWarning) << L"City: no sound \"HurricaneWarning\" in \"" << kObjectsPath
                                  << L"\"; hurricanes come unannounced.";
    if (!m_disaster) return;
    CityCore::MapDrawingContext* context = mapDrawer->GetContext();
    // Hurricanes and ruins that already exist get their drawers now, and later ones come through
    // the sink events. The ruins made here pass false, so they get no dust: they were standing
    // before this view was built.
    for (const vux::RefCounterPtr<CityCore::Hurricane>& hurricane : m_disaster->GetHurricanes()) {
        // The counted pointer holds the new drawer across the AddItemDrawer call and releases its
        // own reference when the loop body ends.
        const vux::RefCounterPtr<CityCore::MapItemDrawer> drawer(
            new HurricaneDrawer(hurricane.Get(), context, *m_objects, m_disaster.Get()));
        m_mapDrawer->AddItemDrawer(drawer.Get());
    }
    for (const vux::RefCounterPtr<CityCore::Ruin>& ruin : m_disaster->GetRuins()) {
        const vux::RefCounterPtr<CityCore::MapItemDrawer> drawer(
            new RuinDrawer(m_disaster.Get(), context, *m_objects, false, ruin.Get()));
        m_mapDrawer->AddItemDrawer(drawer.Get());
    }
    // The sink is registered only after the existing items have drawers, so the events cover only
    // hurricanes and ruins added from here on.
    m_disaster->AddEventSink(this);
}

DisasterDrawerController::~DisasterDrawerController() {
    if (m_disaster) m_disaster->RemoveEventSink(this);
}

// A sound that is already playing is not restarted, and nothing starts while the screen is
// inactive. So several ruins falling while the demolish sound is playing give only one demolish
// sound.
void DisasterDrawerController::StartOnce(vux::TTavoSound& sound) const {
    if (!sound.IsPlaying() && m_cityContext->GetScreen()->IsActive()) sound.Start();
}

void DisasterDrawerController::HurricaneAnnounced(CityCore::Disaster* /*disaster*/) {
    if (m_warningSound) StartOnce(*m_warningSound);
}

void DisasterDrawerController::HurricaneAdded(CityCore::Disaster* disaster, CityCore::Hurricane* hurricane) {
    const vux::RefCounterPtr<CityCore::MapItemDrawer> drawer(
        new HurricaneDrawer(hurricane, m_mapDrawer->GetContext(), *m_objects, disaster));
    m_mapDrawer->AddItemDrawer(drawer.Get());
}

// A ruin that appears during play passes true, so it gets the dust effect, and it also starts the
// demolish sound.
void DisasterDrawerController::RuinAdded(CityCore::Disaster* disaster, CityCore::Ruin* ruin) {
    const vux::RefCounterPtr<CityCore::MapItemDrawer> drawer(
        new RuinDrawer(disaster, m_mapDrawer->GetContext(), *m_objects, true, ruin));
    m_mapDrawer->AddItemDrawer(drawer.Get());
    StartOnce(*m_demolishSound);
}

} // namespace Tidewell
