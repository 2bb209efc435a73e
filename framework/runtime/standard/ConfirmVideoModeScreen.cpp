// ConfirmVideoModeScreen: arranging around the message, the countdown, the answers.
#include "runtime/standard/ConfirmVideoModeScreen.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "display/graphics/Text.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "screens/core/LayoutSprites.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonAnimation.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace vux::impl {

namespace {

// A sprite without a texture gives an empty rectangle, so Arrange counts its width and height as
// zero.
RectI GetFrameRect(const Sprite& sprite) {
    RectI rect{};
    if (sprite.GetTexture()) sprite.GetTexture()->GetFrameRect(rect, 0);
    return rect;
}

// Anchors the placement at its top centre, level with the parent's top centre and y units below
// it.
void PlaceTop(GraphicPlacement& placement, PositionCensor* parent, float y) {
    placement.MaintainIntegerPosition = true;
    placement.HorizontalAnchor = AnchorHorizontalCenter;
    placement.VerticalAnchor = AnchorTop;
    placement.Center = Vec2F{0.5f, 0.0f};
    placement.Translation = Vec2F{0.0f, 0.0f};
    placement.Position = Vec2F{0.0f, y};
    placement.ParentCensor = parent;
}

} // namespace

// Message, Yes and No are required before the template is read and before Arrange, which uses all
// three. The template is taken from the text as loaded, with its "{time}" placeholder, before any
// Update overwrites it.
ConfirmVideoModeScreen::ConfirmVideoModeScreen(GameContext& context, LoadProgress progress)
    : TModalScreen(TScreenDescription(LayoutPath, TScreenKindPopup), context, std::move(progress)) {
    m_message = RequireTObject<TText>(GetTObjectList(), L"Message");
    m_yes = RequireTObject<TButton>(GetTObjectList(), L"Yes");
    m_no = RequireTObject<TButton>(GetTObjectList(), L"No");
    m_template = m_message->GetText()->GetText();
    // A missing "DisplayTime" gives 10 seconds.
    m_displayTime = ReadSettingValue<float>(*GetDescription().LayoutNode, L"DisplayTime", 10.0f);
    CreateSpriteFromSetting(L"SourceTop", *this, m_top);
    CreateSpriteFromSetting(L"SourceBottom", *this, m_bottom);
    Arrange();
}

// Stacks the parts from the top: top image, message at its measured height, buttons below the
// text, the top image cut off at the buttons' bottom, the bottom image under it, then the screen's
// size.
void ConfirmVideoModeScreen::Arrange() {
    Text& message = *m_message->GetText();
    PositionCensor* parent = message.GetPlacement().ParentCensor;
    PlaceTop(m_top->GetPlacement(), parent, 0.0f);

    const float textHeight = message.GetLayout().GetMeasuredSize().y;
    // The text box takes the measured height, so GetRect reports the text's real extent.
    message.SetSize(message.GetBoxWidth(), textHeight);
    message.Relayout();
    RectF textRect;
    message.GetRect(textRect, false);
    const float textBottom = textRect.top + textHeight;

    // The buttons' layout y is added to the text's bottom, so it works as a gap below the text; a
    // second Arrange would add it again.
    m_yes->GetPlacement().Position.y += textBottom;
    m_no->GetPlacement().Position.y += textBottom;
    float frameWidth = 0.0f;
    float frameHeight = 0.0f;
    m_yes->GetCore().GetAnimation().GetFrameSize(frameWidth, frameHeight);
    // Example: text bottom 80 and a layout y of 20 put No at 100; with a frame 30 tall,
    // buttonsBottom is 130.
    const float buttonsBottom = m_no->GetPlacement().Position.y + frameHeight;

    RectI visible = m_top->GetVisibleRect();
    // Rounding up keeps a fractional bottom such as 129.4 inside the visible part, which then ends
    // at 130.
    visible.bottom = static_cast<int>(std::ceil(buttonsBottom));
    m_top->SetVisibleRect(visible);
    PlaceTop(m_bottom->GetPlacement(), parent, buttonsBottom);

    const RectI top = GetFrameRect(*m_top);
    const RectI bottom = GetFrameRect(*m_bottom);
    // Example: a top frame 300 wide and a bottom frame 20 tall with buttonsBottom 130 give a
    // screen of 300 by 150.
    SetSize(static_cast<float>(top.right - top.left), buttonsBottom + static_cast<float>(bottom.bottom - bottom.top));
}

void ConfirmVideoModeScreen::OnShow(bool again) {
    TModalScreen::OnShow(again);
    // Each show, a repeated one included, restarts the countdown at the full time.
    m_remaining = m_displayTime;
}

void ConfirmVideoModeScreen::Update() {
    m_remaining -= GetClock().Delta;
    // The return skips the text update for a screen that is closing.
    if (m_remaining <= 0.0f) {
        Close(ModalResult(ModalCancelled, std::wstring()));
        return;
    }
    std::wstring text = m_template;
    // Rounds to the nearest second: 3.4 shows 3 and 3.5 shows 4; in the last half second, 0 is
    // shown.
    ReplaceAllWide(text, L"{time}", ToString<int>(static_cast<int>(std::floor(m_remaining + 0.5f))));
    m_message->GetText()->SetText(text);
    GetTObjectList().UpdateAll();
}

void ConfirmVideoModeScreen::Draw() {
    Renderer& renderer = *GetContext().GetRenderer();
    // The previous projection is restored after drawing, so later drawing is not left with this
    // screen's projection.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    // The frame images are drawn before TScreen::Draw, so the message and buttons appear over
    // them.
    m_top->Draw();
    m_bottom->Draw();
    TScreen::Draw();
    renderer.SetWorldProjection(previous.Get());
}

void ConfirmVideoModeScreen::Click(TButton* button) {
    // Any button other than Yes, No included, closes with ModalCancelled.
    Close(ModalResult(button == m_yes.Get() ? 2 : ModalCancelled, std::wstring()));
}

void ConfirmVideoModeScreen::LanguageChanged(Locale&, bool temporary) {
    // A tried language leaves the template alone: after a run "Message" holds
    // the last countdown text, and only a reload from the layout gives the
    // placeholder back.
    if (temporary) return;
    GetTObjectList().ReloadAll();
    // The reload restores the placeholder, so the template is read again only after it.
    m_template = m_message->GetText()->GetText();
}

void ConfirmVideoModeScreen::Reload(LoadProgress progress) {
    // The new screen is built from the layout again, and its constructor runs Arrange anew.
    Replace(RefCounterPtr<ConfirmVideoModeScreen>(new ConfirmVideoModeScreen(GetContext(), std::move(progress))).Get());
}

} // namespace vux::impl
