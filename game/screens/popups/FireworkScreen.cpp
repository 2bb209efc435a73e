// Tidewell::FireworkScreen: the firework of a solved level.
#include "game/screens/popups/FireworkScreen.h"

namespace Tidewell {

// Loaded as a full screen rather than a popup. Both transition slots are reset to defaults and
// given no transition and zero duration, so the screen changes instantly.
FireworkScreen::FireworkScreen(vux::GameContext& context, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindScreen), context, progress) {
    for (int index : {0, 1}) {
        vux::ScreenTransitionInfo& transition = GetTransitionInfo(index);
        transition = vux::ScreenTransitionInfo();
        transition.Type = vux::TransitionNone;
        transition.Duration = 0.0f;
    }
}

void FireworkScreen::Reload(vux::LoadProgress progress) {
    vux::RefCounterPtr<FireworkScreen> replacement(new FireworkScreen(GetContext(), progress));
    Replace(replacement.Get());
}

// Any key accepts.
void FireworkScreen::KeyDown(vux::KeyboardInput& /*input*/, int /*code*/) { Accept(); }

// Any mouse button accepts as well.
void FireworkScreen::ButtonDown(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& /*event*/) { Accept(); }

} // namespace Tidewell
