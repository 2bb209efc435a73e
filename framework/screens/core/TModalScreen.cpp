// TModalScreen: closing by control, key, outside click or call, and the result it leaves.
#include "screens/core/TModalScreen.h"

#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/window/MouseInput.h"
#include "screens/tobjects/TButton.h"

namespace vux {

TModalScreen::TModalScreen(const TScreenDescription& description, GameContext& context, LoadProgress progress)
    : TScreen(description, context, progress) {}

// The result carries the control's name; Click sends every button here, so an override of
// CloseByControl sees buttons too.
void TModalScreen::CloseByControl(TObject* control) { Close(ModalResult(control->GetName())); }

void TModalScreen::OnOutsideClick(const MouseButtonEvent&) { Cancel(); }

void TModalScreen::Close(const ModalResult& result) {
    m_result = result;
    // Hiding as the base does, never through a derived Hide.
    Screen::Hide();
}

// The base handling runs first, and only then can the key close the screen.
void TModalScreen::KeyDown(KeyboardInput& input, int code) {
    TScreen::KeyDown(input, code);
    if (code == 0) Cancel();
}

void TModalScreen::ButtonUp(MouseInput& input, const MouseButtonEvent& event) {
    // A release whose stamp differs from the default one is left alone; without a projection the
    // point cannot be mapped into the world.
    if (event.Info.Stamp != DrawStamp{}) return;
    RectF rect;
    GetRect(rect);
    WorldProjection* projection = GetWorldProjection();
    if (projection == nullptr) return;
    const Vec2F point = WorldProjection::ScreenToWorld(
        input.Position.X, input.Position.Y, WorldProjection::GetMapping(GetContext().GetWindow(), *projection));
    // The test is half-open: with a rectangle from 100 to 300 across, a release at x = 300 counts
    // as outside.
    if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom)
        OnOutsideClick(event);
}

void TModalScreen::Click(TButton* button) { CloseByControl(button); }

void TModalScreen::OnShow(bool again) {
    // Cleared before showing, so a screen shown again does not report the result of its last
    // close.
    m_result = ModalResult();
    TScreen::OnShow(again);
}

} // namespace vux
