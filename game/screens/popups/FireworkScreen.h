#pragma once
// Tidewell::FireworkScreen: the full-screen particle show of a solved level; any key or mouse button ends it.

#include "screens/core/TModalScreen.h"

namespace Tidewell {

class FireworkScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/LevelSolved/Firework";

    // Opens and closes at once, whatever the layout's transitions say.
    FireworkScreen(vux::GameContext& context, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    void KeyDown(vux::KeyboardInput& input, int code) override;
    void ButtonDown(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
};

} // namespace Tidewell
