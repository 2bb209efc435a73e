#pragma once
// Tidewell::PauseMenuScreen: the pause menu; its buttons close it with a result the game screen acts on.

#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class PauseMenuScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/PauseMenu";

    PauseMenuScreen(vux::ScreenManager& manager, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // "Close" goes back to play; "RestartLevel" asks first; every other button closes with its name.
    void Click(vux::TButton* button) override;

private:
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
};

} // namespace Tidewell
