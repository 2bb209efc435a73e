#pragma once
// Tidewell::DisasterDrawerController: a drawer for every hurricane and ruin of the running game, and their sounds.

#include "core/RefCounter.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/PlayCityContext.h"
#include "model/level/Disaster.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TTavoSound.h"

namespace Tidewell {

class DisasterDrawerController : public CityCore::DisasterEventSink, public virtual vux::RefCounter {
public:
    static constexpr const wchar_t* kObjectsPath = L"project/Screens/City/Disaster/Objects";

    // Drawers for the hurricanes under way and the ruins standing (those without dust: they were there before).
    DisasterDrawerController(CityCore::MapDrawer* mapDrawer, PlayCityContext* cityContext);
    ~DisasterDrawerController() override;
    DisasterDrawerController(const DisasterDrawerController&) = delete;
    DisasterDrawerController& operator=(const DisasterDrawerController&) = delete;

    void HurricaneAnnounced(CityCore::Disaster* disaster) override;
    void HurricaneAdded(CityCore::Disaster* disaster, CityCore::Hurricane* hurricane) override;
    void RuinAdded(CityCore::Disaster* disaster, CityCore::Ruin* ruin) override;

    vux::TObjectList& GetObjects() const { return *m_objects; }
    vux::TTavoSound& GetDemolishSound() const { return *m_demolishSound; }
    // Null when the layout has none.
    vux::TTavoSound* GetWarningSound() const { return m_warningSound.Get(); }

private:
    // Starts the sound once, only while its screen is active.
    void StartOnce(vux::TTavoSound& sound) const;

    vux::RefCounterPtr<CityCore::MapDrawer> m_mapDrawer;
    vux::RefCounterPtr<PlayCityContext> m_cityContext;
    vux::RefCounterPtr<vux::TObjectList> m_objects;
    vux::RefCounterPtr<vux::TTavoSound> m_demolishSound;
    vux::RefCounterPtr<vux::TTavoSound> m_warningSound;
    vux::RefCounterPtr<CityCore::Disaster> m_disaster;
};

} // namespace Tidewell
