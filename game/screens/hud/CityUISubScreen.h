#pragma once
// Tidewell::CityUISubScreen: a plain layout panel of the head-up display; it is rebuilt only with the whole display.

#include <string>

#include "core/RefCounter.h"
#include "screens/core/TScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class CityUISubScreen : public vux::TScreen {
public:
    // From the "TPopup" layout at `layoutPath`.
    CityUISubScreen(vux::ScreenManager& manager, const std::wstring& layoutPath, vux::LoadProgress progress);

    // The display rebuilds all its panels together.
    void Reload(vux::LoadProgress progress) override;

    vux::ScreenManager& GetScreenManager() const { return *m_manager; }

    // The display places its panels through its own projection (null: the game world's).
    vux::WorldProjection* GetWorldProjection() override;
    void SetWorldProjection(vux::WorldProjection* projection) { m_projection = projection; }

    // The panel's own pictures hold the mouse over them, so that a click there never reaches the map beneath.
    void MouseOverQuery(vux::MouseInput& input, vux::MouseOverInfo& info) override;

private:
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<vux::WorldProjection> m_projection;
};

} // namespace Tidewell
