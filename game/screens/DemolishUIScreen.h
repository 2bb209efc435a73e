#pragma once
// Tidewell::DemolishUIScreen: the demolish mode's head-up display: the minimap and the stop watch.

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "screens/core/CompositeScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class CityScreen;
class Demolisher;
class MinimapScreen;
class SnapshotScreen;
class StopWatchScreen;

class DemolishUIScreen : public vux::CompositeScreen {
public:
    DemolishUIScreen(Demolisher& demolisher, CityScreen& cityScreen, vux::ScreenManager& manager,
                     vux::LoadProgress progress);
    ~DemolishUIScreen() override;

    void Reload(vux::LoadProgress progress) override;

    MinimapScreen* GetMinimap() const { return m_minimap.Get(); }
    StopWatchScreen* GetStopWatch() const { return m_stopWatch.Get(); }

private:
    vux::RefCounterPtr<Demolisher> m_demolisher;
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<vux::ScreenManager> m_screenManager;
    vux::ScreenRefCounterPtr<MinimapScreen> m_minimap;
    // Made only because the minimap needs one; never shown.
    vux::ScreenRefCounterPtr<SnapshotScreen> m_snapshot;
    vux::ScreenRefCounterPtr<StopWatchScreen> m_stopWatch;
};

} // namespace Tidewell
