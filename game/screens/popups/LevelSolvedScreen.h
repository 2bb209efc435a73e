#pragma once
// Tidewell::LevelSolvedScreen: the year's account of a solved level: guests, income, bank, bonus, tax, stars and the
// expert stamp.

#include <optional>
#include <vector>

#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"

namespace CityCore {
class PlayCity;
} // namespace CityCore

namespace vux {
class ScreenManager;
class TButton;
class TImage;
class TText;
} // namespace vux

namespace Tidewell {

class LevelSolvedScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/LevelSolved";
    static constexpr int kStarCount = 5;

    LevelSolvedScreen(vux::ScreenManager& manager, CityCore::PlayCity& game, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // Enter confirms, going on as "Next" does, which is drawn highlighted so that the player sees what Enter
    // does; Escape cancels.
    void KeyDown(vux::KeyboardInput& input, int code) override;

    // The figures of the running game, before every showing; the popup stands in the middle of the world, moved up
    // no further than needed to end above the bottom limit.
    void Fill();
    // While the tutor speaks below the popup: its bottom stays at or above this world height, as far as the popup
    // fits below the world's top. None: the popup is centred.
    void SetBottomLimit(std::optional<float> worldY) { m_bottomLimit = worldY; }
    // The first `count` stars shown, the rest hidden.
    void ShowStars(int count);
    const std::vector<vux::RefCounterPtr<vux::TImage>>& GetStars() const { return m_stars; }

private:
    void BuildStars();
    void Place();

    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<CityCore::PlayCity> m_game;
    vux::RefCounterPtr<vux::TText> m_guests;
    vux::RefCounterPtr<vux::TText> m_dailyIncome;
    vux::RefCounterPtr<vux::TText> m_bankAccount;
    vux::RefCounterPtr<vux::TText> m_bonus;
    vux::RefCounterPtr<vux::TText> m_tax;
    vux::RefCounterPtr<vux::TText> m_accountTotal;
    vux::RefCounterPtr<vux::TImage> m_starSample;
    std::vector<vux::RefCounterPtr<vux::TImage>> m_stars;
    int m_starOffset = 0;
    vux::RefCounterPtr<vux::TImage> m_expertStamp;
    // Optional.
    vux::RefCounterPtr<vux::TButton> m_next;
    std::optional<float> m_bottomLimit;
};

} // namespace Tidewell
