// Slide shows and the instructions.
#include "runtime/standard/SlideShowScreen.h"

#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "screens/tobjects/TObjectList.h"

namespace vux {

SlideShowScreen::SlideShowScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindScreen), context, std::move(progress)) {}

void SlideShowScreen::Reload(LoadProgress progress) {
    auto* replacement = new SlideShowScreen(GetLayoutPath(), GetContext(), std::move(progress));
    replacement->m_buttonMode = m_buttonMode;
    replacement->m_speed = m_speed;
    Replace(replacement);
}

void SlideShowScreen::Update() {
    TModalScreen::Update();
    if (IsShown() && IsActive() && GetTObjectList().GetObjects().empty()) Accept();
}

void SlideShowScreen::KeyDown(KeyboardInput& input, int code) {
    TModalScreen::KeyDown(input, code);
    if (IsShown() && IsActive() && code == KeyCodeEnter) Accept();
}

void SlideShowScreen::ButtonUp(MouseInput& input, const MouseButtonEvent& event) {
    (void)input;
    (void)event;
    if (IsShown() && IsActive()) Accept();
}

InstructionsScreen::InstructionsScreen(GameContext& context, LoadProgress progress)
    : SlideShowScreen(LayoutPath, context, std::move(progress)) {}

void InstructionsScreen::Reload(LoadProgress progress) {
    auto* replacement = new InstructionsScreen(GetContext(), std::move(progress));
    replacement->SetButtonMode(GetButtonMode());
    replacement->SetSpeed(GetSpeed());
    Replace(replacement);
}

} // namespace vux
