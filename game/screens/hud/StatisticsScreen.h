#pragma once
// Tidewell::StatisticsScreen: the statistics panel: the city's money, guests and date, a panel of the head-up display.

#include "core/RefCounter.h"
#include "game/screens/hud/CityUISubScreen.h"

namespace Tidewell {

class CityScreen;
class HintButtonAnimation;
class HintGenerator;

class StatisticsScreen : public CityUISubScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Statistics";

    // The "Hint" button reloads through "HintD" and "HintE" when the layout has all three.
    StatisticsScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress);
    ~StatisticsScreen() override;

    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    HintGenerator& GetHintGenerator() const { return *m_hintGenerator; }
    // Null when the layout has no hint button.
    HintButtonAnimation* GetHintAnimation() const { return m_hintAnimation.Get(); }

    // While the tutorial runs the panel offers "SkipTutor"; afterwards it is gone.
    void SetTutorMode(bool tutor);

    // Moves the hint button's reload on; a ready button is grayed while the tutorial runs.
    void Update() override;
    // The layout, then the hint button's caption over its reload pictures.
    void Draw() override;

    // "Menu" asks the game for the pause menu, as Escape does; "Hint" shows what the player should do next in the
    // hint panel.
    void Click(vux::TButton* button) override;

private:
    void ShowHint();

    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<HintGenerator> m_hintGenerator;
    vux::RefCounterPtr<HintButtonAnimation> m_hintAnimation;
};

} // namespace Tidewell
