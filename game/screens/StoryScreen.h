#pragma once
// Tidewell::StoryScreen: the story told before the first level and after the last.

#include "game/screens/StandInScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class StoryScreen : public StandInScreen {
public:
    static constexpr const wchar_t* IntroPath = L"project/Screens/StoryIntro";
    static constexpr const wchar_t* OutroPath = L"project/Screens/StoryOutro";

    StoryScreen(const std::wstring& layoutPath, vux::ScreenManager& manager, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // Enter ends the story, as Escape does.
    void KeyDown(vux::KeyboardInput& input, int code) override;

private:
    vux::ScreenManager& m_manager;
};

} // namespace Tidewell
