// Tidewell::DemolishUIScreen: the minimap and the stop watch over the demolish mode's city.
#include "game/screens/DemolishUIScreen.h"

#include <utility>

#include "game/cityview/CityScreen.h"
#include "game/cityview/demolish/Demolisher.h"
#include "game/cityview/demolish/StopWatchScreen.h"
#include "game/screens/hud/MinimapScreen.h"
#include "game/screens/hud/SnapshotScreen.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

// Children share the progress range: snapshot 0 to 0.55, minimap 0.55 to 0.8, stop watch 0.8 to 1.
DemolishUIScreen::DemolishUIScreen(Demolisher& demolisher, CityScreen& cityScreen, vux::ScreenManager& manager,
                                   vux::LoadProgress progress)
    : vux::CompositeScreen(manager.GetContext()),
      m_demolisher(&demolisher),
      m_cityScreen(&cityScreen),
      m_screenManager(&manager) {
    // The snapshot screen is made first because the minimap takes it, and it is never added to the
    // screen list, so this composite does not update or draw it.
    m_snapshot = new SnapshotScreen(manager, cityScreen, progress.SubRange(0.0f, 0.55f, "Snapshot"));
    m_minimap = new MinimapScreen(*m_snapshot, cityScreen, manager, progress.SubRange(0.55f, 0.8f, "Minimap"));
    GetScreenList().Add(m_minimap.Get());
    m_stopWatch = new StopWatchScreen(demolisher, manager, progress.SubRange(0.8f, 1.0f, "StopWatch"));
    GetScreenList().Add(m_stopWatch.Get());
}

DemolishUIScreen::~DemolishUIScreen() = default;

// A new HUD over the same demolisher, city screen and manager takes this one's place; its children
// are made afresh.
void DemolishUIScreen::Reload(vux::LoadProgress progress) {
    const vux::RefCounterPtr<DemolishUIScreen> replacement(
        new DemolishUIScreen(*m_demolisher, *m_cityScreen, *m_screenManager, std::move(progress)));
    Replace(replacement.Get());
}

} // namespace Tidewell
