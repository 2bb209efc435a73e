#pragma once
// Tidewell::CityUIScreen: the head-up display over the city: its panels, their slide, and what the player does on
// the map outside every panel.

#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/cityview/GroundScrollerEventSink.h"
#include "game/screens/hud/ClickWindow.h"
#include "screens/core/CompositeScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class BuildingMenuScreen;
class ChangeBuildingScreen;
class CityScreen;
class CityUISlider;
class MinimapScreen;
class PlannedScreen;
class SnapshotScreen;
class StatisticsScreen;
class TodoScreen;

class CityUIScreen : public vux::CompositeScreen, public CityCore::GroundScrollerEventSink {
public:
    static constexpr const wchar_t* kCheatsEnablePath = L"GameParameters/Gameplay/Cheats/Enable";
    // Clicks on the idle heroine that send her back onto a whole cell, and the time they must fall in.
    static constexpr std::size_t kReturnClicks = 10;
    static constexpr float kReturnClickWindow = 300.0f;

    CityUIScreen(CityScreen& cityScreen, vux::ScreenManager& manager, vux::LoadProgress progress);
    ~CityUIScreen() override;

    void Reload(vux::LoadProgress progress) override;
    void Update() override;

    void KeyDown(vux::KeyboardInput& input, int code) override;
    void ButtonUp(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    void AutoScrollFinished(CityCore::GroundScroller* scroller) override;

    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    vux::ScreenManager& GetScreenManager() const { return *m_manager; }
    StatisticsScreen* GetStatisticsScreen() const { return m_statistics.Get(); }
    TodoScreen* GetTodoScreen() const { return m_todo.Get(); }
    BuildingMenuScreen* GetBuildingMenuScreen() const { return m_buildingMenu.Get(); }
    MinimapScreen* GetMinimapScreen() const { return m_minimap.Get(); }
    PlannedScreen* GetPlannedScreen() const { return m_planned.Get(); }
    ChangeBuildingScreen* GetChangeBuildingScreen() const { return m_changeBuilding.Get(); }
    SnapshotScreen* GetSnapshotScreen() const { return m_snapshot.Get(); }
    CityUISlider& GetSlider() const { return *m_slider; }
    bool IsPopupPending() const { return m_popupPending; }
    const ClickWindow& GetCharacterClicks() const { return m_characterClicks; }

    // The window pixels under each panel where it rests (empty for panels that show no picture).
    std::vector<vux::RectF> GetPanelCovers();
    // Lets the map scroll out from under the panels: margins beyond the map's edges as wide as the panels on the
    // sides they cover. Done by Update whenever the window's size changes.
    void UpdateScrollMargins();

    // The cheat popup, run modally; its text goes to the running game on "OK".
    void RunCheatPopup();
    // True when the click fell on the idle heroine (and the tenth quick one sent her back onto a whole cell).
    bool CountCharacterClick();
    // Opens the change-building popup for a ready building at the window point, once the map has scrolled to it.
    void OnBuildingClick(const vux::MousePoint& point);

protected:
    // Whether the heroine's figure covers the window's mouse position.
    virtual bool IsCharacterUnderMouse();

private:
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::ScreenRefCounterPtr<StatisticsScreen> m_statistics;
    vux::ScreenRefCounterPtr<TodoScreen> m_todo;
    vux::ScreenRefCounterPtr<BuildingMenuScreen> m_buildingMenu;
    vux::ScreenRefCounterPtr<MinimapScreen> m_minimap;
    vux::ScreenRefCounterPtr<PlannedScreen> m_planned;
    vux::ScreenRefCounterPtr<ChangeBuildingScreen> m_changeBuilding;
    vux::ScreenRefCounterPtr<SnapshotScreen> m_snapshot;
    vux::RefCounterPtr<CityUISlider> m_slider;
    bool m_popupPending = false;
    // The window size the scroll margins were made for.
    int m_marginsWidth = 0;
    int m_marginsHeight = 0;
    ClickWindow m_characterClicks{kReturnClicks, kReturnClickWindow};
};

} // namespace Tidewell
