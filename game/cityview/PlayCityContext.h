#pragma once
// Tidewell::PlayCityContext: what the city's drawers share: the city screen, the running game and the city objects.

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "game/cityview/CityObjects.h"
#include "model/play/PlayCity.h"

namespace vux {
class Screen;
class ScreenManager;
} // namespace vux

namespace Tidewell {

class PlayCityContext : public virtual vux::RefCounter {
public:
    // Builds the city objects for the screen (not held: it owns this context).
    PlayCityContext(vux::Screen* screen, vux::ScreenManager* screenManager, CityCore::PlayCity* playCity,
                    vux::LoadProgress progress);
    ~PlayCityContext() override;
    PlayCityContext(const PlayCityContext&) = delete;
    PlayCityContext& operator=(const PlayCityContext&) = delete;

    vux::Screen* GetScreen() const { return m_screen; }
    CityCore::PlayCity& GetPlayCity() const { return *m_playCity; }
    CityObjects& GetCityObjects() const { return *m_cityObjects; }

private:
    vux::Screen* m_screen;
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    vux::RefCounterPtr<CityObjects> m_cityObjects;
};

} // namespace Tidewell
