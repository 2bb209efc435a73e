// The city drawers' shared context.
#include "game/cityview/PlayCityContext.h"

namespace Tidewell {

// Keeps the screen uncounted but counts references to the play city and to the city objects, which
// are built from the same arguments.
PlayCityContext::PlayCityContext(vux::Screen* screen, vux::ScreenManager* screenManager, CityCore::PlayCity* playCity,
                                 vux::LoadProgress progress)
    : m_screen(screen),
      m_playCity(playCity),
      m_cityObjects(new CityObjects(screen, screenManager, playCity, progress)) {}

PlayCityContext::~PlayCityContext() {
    m_cityObjects.Reset();
    m_playCity.Reset();
}

} // namespace Tidewell
