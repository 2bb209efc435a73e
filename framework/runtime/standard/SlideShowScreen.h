#pragma once
// vux::SlideShowScreen: a layout shown as a sequence of slides (the intro, the credits, the instructions).

#include "screens/core/TModalScreen.h"

namespace vux {

// Ends with Escape, Enter or a click; a show without slides (a layout without
// objects) ends on its first frame.
class SlideShowScreen : public TModalScreen {
public:
    SlideShowScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress = LoadProgress());

    void Reload(LoadProgress progress) override;
    void Update() override;
    void KeyDown(KeyboardInput& input, int code) override;
    void ButtonUp(MouseInput& input, const MouseButtonEvent& event) override;

    // Bits: 4 "Back" depressed on the first slide, 8 "Forward" depressed on the last.
    void SetButtonMode(int mode) { m_buttonMode = mode; }
    int GetButtonMode() const { return m_buttonMode; }
    // Seconds per slide; 0 leaves the slides to the player.
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }

private:
    int m_buttonMode = 0;
    float m_speed = 0.0f;
};

// The instructions: a slide show of "framework/Screens/Instructions".
class InstructionsScreen : public SlideShowScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"framework/Screens/Instructions";

    explicit InstructionsScreen(GameContext& context, LoadProgress progress = LoadProgress());

    void Reload(LoadProgress progress) override;
};

} // namespace vux
