#pragma once
// Tidewell::LevelLostScreen: the popup of a lost level; "RestartLevel" tries again, anything else leaves for the menu.

#include "screens/core/TModalScreen.h"

namespace Tidewell {

class LevelLostScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/LevelLost";

    LevelLostScreen(vux::GameContext& context, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
};

} // namespace Tidewell
