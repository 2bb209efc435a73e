#pragma once
// Tidewell::LevelLostScreen: the popup of a lost level; "RestartLevel" tries again, anything else leaves for the menu.

#include <string>

#include "screens/core/TModalScreen.h"

namespace CityCore {
class PlayCity;
} // namespace CityCore

namespace Tidewell {

class LevelLostScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/LevelLost";

    LevelLostScreen(vux::GameContext& context, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // Names every goal of the year that was missed, with what was reached and what was asked ("Bank account: $3,840 of
    // $5,500"), in the layout's optional "MissedGoals" text; called before each showing.
    void Fill(const CityCore::PlayCity& game);
    // The lines of the missed goals, one per goal, in the statistics panel's order.
    static std::wstring DescribeMissedGoals(const CityCore::PlayCity& game);
};

} // namespace Tidewell
