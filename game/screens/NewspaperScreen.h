#pragma once
// Tidewell::NewspaperScreen: the front page that opens each decade.

#include "game/screens/StandInScreen.h"

namespace CityCore {
class PlayCity;
} // namespace CityCore

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class NewspaperScreen : public StandInScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/Newspaper";

    NewspaperScreen(CityCore::PlayCity& game, vux::ScreenManager& manager, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // Any key or click turns the page over.
    void KeyDown(vux::KeyboardInput& input, int code) override;

private:
    CityCore::PlayCity& m_game;
    vux::ScreenManager& m_manager;
};

} // namespace Tidewell
