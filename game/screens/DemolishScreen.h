#pragma once
// Tidewell::DemolishScreen: the demolish-mode mini game on its own running game.

#include "game/screens/StandInScreen.h"

namespace CityCore {
class PlayCity;
} // namespace CityCore

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class DemolishScreen : public StandInScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/DemolishMode/Demolish";

    DemolishScreen(vux::ScreenManager& manager, CityCore::PlayCity& demolishGame, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;

    CityCore::PlayCity& GetGame() const { return m_game; }

private:
    vux::ScreenManager& m_manager;
    CityCore::PlayCity& m_game;
};

} // namespace Tidewell
