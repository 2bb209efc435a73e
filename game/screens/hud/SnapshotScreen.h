#pragma once
// Tidewell::SnapshotScreen: the snapshot panel beside the minimap, a panel of the head-up display.

#include <string>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/image/Image.h"
#include "display/window/MouseOverInfo.h"
#include "game/screens/hud/CityUISubScreen.h"
#include "game/screens/hud/snapshot/SnapshotPanelScreen.h"
#include "game/screens/hud/snapshot/StatisticsPanelScreen.h"
#include "screens/tobjects/TButton.h"

namespace Tidewell {

class CityScreen;

// "Snapshot" saves the whole city as a JPEG picture in the user's pictures
// folder and opens the snapshot popup; "Statistics" opens the expert
// statistics. Both buttons are required and disabled in demolish mode.
class SnapshotScreen : public CityUISubScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Snapshot";

    SnapshotScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress);
    ~SnapshotScreen() override;

    void Click(vux::TButton* button) override;

    // Whether the window point lies on an enabled button of the panel; never in demolish mode.
    bool IsOverButton(const vux::MousePoint& point);
    // Renders and saves the city; the path, or empty after a message box with the error.
    std::wstring TakeSnapshot();

    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    SnapshotPanelScreen& GetSnapshotPopup() const { return *m_snapshotPopup; }
    StatisticsPanelScreen& GetStatisticsPopup() const { return *m_statisticsPopup; }
    vux::TButton& GetSnapshotButton() const { return *m_snapshotButton; }
    vux::TButton& GetStatisticsButton() const { return *m_statisticsButton; }

protected:
    // The whole city at one pixel per world unit, drawn by the renderer of the city screen's context, each tile
    // cleared first.
    virtual void RenderCity(vux::RefCounterPtr<vux::Image>& image);

private:
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::ScreenRefCounterPtr<SnapshotPanelScreen> m_snapshotPopup;
    vux::ScreenRefCounterPtr<StatisticsPanelScreen> m_statisticsPopup;
    vux::RefCounterPtr<vux::TButton> m_snapshotButton;
    vux::RefCounterPtr<vux::TButton> m_statisticsButton;
};

} // namespace Tidewell
