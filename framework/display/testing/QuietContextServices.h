#pragma once
// The services of a game context that asks nothing of the desktop session: no window preparation, a fixed title,
// no main music.

#include <string>

#include "display/context/GameContext.h"

namespace vux::test {

inline GameContextServices QuietContextServices(Desktop& desktop, Sound& sound) {
    GameContextServices services;
    services.DesktopService = &desktop;
    services.SoundService = &sound;
    services.PrepareWindows = [](bool /*openGL*/) {};
    services.ApplicationTitle = [] { return std::wstring(L"Bayvane"); };
    services.MainMusic = RefCounterPtr<TavoSoundXml>();
    return services;
}

} // namespace vux::test
