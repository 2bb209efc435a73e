#pragma once
// Tidewell::ShortLoadingScreen: the screen shown while a running game is loaded or reset.

#include "screens/core/TScreen.h"

namespace Tidewell {

class ShortLoadingScreen : public vux::TScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/ShortLoading";

    explicit ShortLoadingScreen(vux::GameContext& context, vux::LoadProgress progress = vux::LoadProgress());

    void Reload(vux::LoadProgress progress) override;
    // The objects, then the drawn mouse cursor hidden again: nothing can be clicked while it shows.
    void Update() override;
};

} // namespace Tidewell
