// MessageScreen: binding the box's layout, filling and arranging it, keys, clicks, sound and reload.
#include "screens/core/MessageScreen.h"

#include <algorithm>
#include <cmath>

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/graphics/Text.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "display/sound/SoundContext.h"
#include "display/window/MouseInput.h"
#include "screens/core/LayoutSprites.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonAnimation.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace vux {

namespace {

// The texture's frame 0 gives the size; a sprite without a texture gives an all-zero rectangle.
RectI GetFrameRect(const Sprite& sprite) {
    RectI rect{};
    if (sprite.GetTexture()) sprite.GetTexture()->GetFrameRect(rect, 0);
    return rect;
}

// A button with no current animation sprite counts as zero width and height in the layout sums.
RectI GetButtonFrameRect(TButton& button) {
    Sprite* sprite = button.GetCore().GetAnimation().GetCurrentSprite();
    return sprite != nullptr ? GetFrameRect(*sprite) : RectI{};
}

// With the centre at the top middle, `x` is the horizontal centre and `y` the top edge, both
// relative to the parent censor.
void PlaceTop(GraphicPlacement& placement, PositionCensor* parent, float x, float y) {
    placement.HorizontalAnchor = AnchorHorizontalCenter;
    placement.VerticalAnchor = AnchorTop;
    placement.Center = Vec2F{0.5f, 0.0f};
    placement.Position = Vec2F{x, y};
    placement.ParentCensor = parent;
}

} // namespace

MessageScreen::MessageScreen(GameContext& context, const std::wstring& path, SettingsNodePreprocessor* preprocessor,
                             LoadProgress progress)
    : TModalScreen(TScreenDescription(path, TScreenKindPopup, preprocessor), context, progress) {
    // Bind runs after the base constructor has loaded the layout; a missing "Message" throws,
    // while "Header" is optional.
    Bind();
}

MessageScreen::MessageScreen(GameContext& context, MessageScreen* prototype, const TScreenDescription& description,
                             LoadProgress progress)
    : TModalScreen(description, context, progress), m_prototype(prototype) {
    Bind();
}

void MessageScreen::Bind() {
    TObjectList& objects = GetTObjectList();
    FindTObject(objects, L"Header", m_header);
    if (!FindTObject(objects, L"Message", m_message)) RaiseTObjectNotFound<TText>(L"Message");
    const TScreenDescription description = GetDescription();
    const SettingsNode& node = *description.LayoutNode;
    // Both frame sprites are required; the three spacings default to 10 when absent.
    CreateSpriteFromSetting(L"SourceTop", node, GetContext(), m_top);
    CreateSpriteFromSetting(L"SourceBottom", node, GetContext(), m_bottom);
    m_imageOffset = ReadSettingValue<float>(node, L"OffsetImage", 10.0f);
    m_buttonOffset = ReadSettingValue<float>(node, L"OffsetButton", 10.0f);
    m_buttonDistance = ReadSettingValue<float>(node, L"DistanceButton", 10.0f);
}

RefCounterPtr<MessageScreen> MessageScreen::CloneWithMessage(MessageScreen* prototype,
                                                             const MessageDescription& description) {
    RefCounterPtr<MessageScreen> screen(
        new MessageScreen(prototype->GetContext(), prototype, prototype->GetDescription(), LoadProgress()));
    screen->SetMessage(description, false);
    return screen;
}

void MessageScreen::SetMessage(const MessageDescription& description, bool headerClickable) {
    // The whole description is kept so Reload can apply it again to the rebuilt box.
    m_description = description;
    m_headerClickable = headerClickable;
    if (m_header) {
        m_header->GetText()->SetText(description.Header);
        m_header->SetKeepText(true);
    }
    m_message->GetText()->SetText(description.Message);
    m_message->SetKeepText(true);
    m_picture = description.Image;
    m_pendingSound = description.Sound;

    m_shownButtons.clear();
    TObjectList& objects = GetTObjectList();
    // All button objects are disabled first; codes 1, 2, 4 and 8 name buttons, and the others give
    // empty names.
    for (std::int32_t code = 0; code <= 8; ++code) {
        RefCounterPtr<TButton> button;
        if (FindTObject(objects, MessageDescription::GetButtonName(code), button)) button->SetEnabled(false);
    }
    // Only buttons named by the description are enabled, in the description's order, which becomes
    // their left-to-right order.
    for (const std::int32_t code : description.Buttons) {
        RefCounterPtr<TButton> button;
        if (!FindTObject(objects, MessageDescription::GetButtonName(code), button)) continue;
        button->SetEnabled(true);
        m_shownButtons.push_back(button);
    }
    // The tallest shown button sets the row height; with no buttons it stays 0, and Arrange then
    // leaves no button row.
    m_buttonHeight = 0.0f;
    for (const RefCounterPtr<TButton>& button : m_shownButtons) {
        if (!button->IsEnabled()) continue;
        const RectI rect = GetButtonFrameRect(*button);
        m_buttonHeight = std::max(m_buttonHeight, static_cast<float>(rect.bottom - rect.top));
    }
    Arrange();
}

void MessageScreen::Arrange() {
    Text& message = *m_message->GetText();
    PositionCensor* parent = message.GetPlacement().ParentCensor;
    PlaceTop(m_top->GetPlacement(), parent, 0.0f, 0.0f);

    // The box is sized to the measured text height and laid out again, so the height read next
    // fits the new text.
    message.SetSize(message.GetBoxWidth(), message.GetLayout().GetMeasuredSize().y);
    message.Relayout();
    const float textHeight = message.GetLayout().GetMeasuredSize().y;
    RectF textRect;
    message.GetRect(textRect, false);
    // `y` runs down the box: for example, text top 40 and height 60 give 100; a picture 80 tall
    // with offset 10 gives 190; buttons 30 tall with offset 10 give 230.
    float y = textRect.top + textHeight;

    if (m_picture) {
        GraphicPlacement& placement = m_picture->GetPlacement();
        PlaceTop(placement, parent, (textRect.left + textRect.right) * 0.5f, y + m_imageOffset);
        // The picture takes the message's horizontal anchor, so it lines up with the text in the
        // same way.
        placement.HorizontalAnchor = message.GetPlacement().HorizontalAnchor;
        const RectI frame = GetFrameRect(*m_picture);
        y += m_imageOffset + static_cast<float>(frame.bottom - frame.top);
    }
    if (m_buttonHeight > 0.0f) {
        PlaceButtons(y + m_buttonOffset);
        y += m_buttonOffset + m_buttonHeight;
    }
    // The bottom frame starts where the content ends.
    PlaceTop(m_bottom->GetPlacement(), parent, 0.0f, y);

    // The frame's upper part is cut to the content; the lower part closes it.
    RectI visible = m_top->GetVisibleRect();
    // The top frame is cut at the rounded-up content end, for example 230.4 becomes 231.
    visible.bottom = static_cast<int>(std::ceil(y));
    m_top->SetVisibleRect(visible);

    const RectI top = GetFrameRect(*m_top);
    const RectI bottom = GetFrameRect(*m_bottom);
    // The width comes from the top frame and the height is the content end plus the bottom frame,
    // for example 230 + 20 = 250.
    SetSize(static_cast<float>(top.right - top.left), y + static_cast<float>(bottom.bottom - bottom.top));
}

// The row is centred on x = 0: widths 100 and 80 with distance 10 give a total of 190, so the
// first button starts at -95 and the second at 15.
void MessageScreen::PlaceButtons(float y) {
    float total = 0.0f;
    for (const RefCounterPtr<TButton>& button : m_shownButtons) {
        if (!button->IsEnabled()) continue;
        if (total > 0.0f) total += m_buttonDistance;
        const RectI rect = GetButtonFrameRect(*button);
        total += static_cast<float>(rect.right - rect.left);
    }
    float x = -total * 0.5f;
    for (const RefCounterPtr<TButton>& button : m_shownButtons) {
        if (!button->IsEnabled()) continue;
        GraphicPlacement& placement = button->GetPlacement();
        // With a (0, 0) centre, the position is the button's top-left corner, which the running
        // `x` relies on.
        placement.Center = Vec2F{0.0f, 0.0f};
        placement.Position = Vec2F{x, y};
        placement.HorizontalAnchor = AnchorHorizontalCenter;
        placement.VerticalAnchor = AnchorTop;
        const RectI rect = GetButtonFrameRect(*button);
        x += static_cast<float>(rect.right - rect.left) + m_buttonDistance;
    }
}

bool MessageScreen::IsButtonOffered(const wchar_t* name) const {
    RefCounterPtr<TButton> button;
    // A button that is shown but grayed does not count as offered, so its key shortcut does
    // nothing.
    return FindTObject(GetTObjectList(), name, button) && button->IsEnabled() && !button->IsGrayed();
}

void MessageScreen::KeyDown(KeyboardInput& input, int code) {
    // The base screen handles the key first; the closes below follow it.
    TScreen::KeyDown(input, code);
    // The keypad Enter arrives as its own key and then as the common Enter
    // (93): only the latter closes, so the box closes once either way.
    if (code == 0 && IsButtonOffered(L"Cancel")) {
        // Cancel takes precedence over No when both are offered, and closes with ModalCancelled
        // rather than MessageResultCancel.
        Close(ModalResult(ModalCancelled, std::wstring()));
    } else if (code == 0 && IsButtonOffered(L"No")) {
        // A question is left by its No, as Escape leaves every other popup without a choice made.
        Close(ModalResult(MessageResultNo, std::wstring()));
    } else if (code == 93 && IsButtonOffered(L"OK")) {
        // Enter closes with ModalAccepted, while a click on OK gives MessageResultOK.
        Close(ModalResult(ModalAccepted, std::wstring()));
    }
}

// The four standard names map to MessageResult codes; any other button closes through
// CloseByControl.
void MessageScreen::Click(TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"OK") {
        Close(ModalResult(MessageResultOK, std::wstring()));
    } else if (name == L"Cancel") {
        Close(ModalResult(MessageResultCancel, std::wstring()));
    } else if (name == L"Yes") {
        Close(ModalResult(MessageResultYes, std::wstring()));
    } else if (name == L"No") {
        Close(ModalResult(MessageResultNo, std::wstring()));
    } else {
        CloseByControl(button);
    }
}

void MessageScreen::MouseOverQuery(MouseInput&, MouseOverInfo& info) {
    // The claim is made only when SetMessage asked for a clickable header and the layout has one.
    if (!m_headerClickable || !m_header) return;
    WorldProjection* projection = GetWorldProjection();
    if (projection == nullptr) return;
    const Vec2F point = WorldProjection::ScreenToWorld(
        info.X, info.Y, WorldProjection::GetMapping(GetContext().GetWindow(), *projection));
    RectF rect;
    GetRect(rect);
    // The test covers the whole box rectangle, not only the header, and claims it with the header
    // text's draw stamp.
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom)
        info.Claim(m_header->GetText()->GetDrawStamp(), m_header->GetName());
}

void MessageScreen::ButtonUp(MouseInput&, const MouseButtonEvent& event) {
    // ButtonUp knows a header click by the stamp claimed in MouseOverQuery.
    if (m_headerClickable && m_header && event.Info.Stamp == m_header->GetText()->GetDrawStamp()) OnHeaderClick(event);
}

void MessageScreen::Update() {
    TScreen::Update();
    if (m_pendingSound.empty()) return;
    // The sound is moved out and cleared, so each SetMessage plays it once, at the first update
    // after it.
    const std::string sound = std::move(m_pendingSound);
    m_pendingSound.clear();
    if (TavoSoundEngine* engine = GetContext().GetSoundContext().GetEngine()) engine->PlayEvent(sound, 5);
}

void MessageScreen::Draw() {
    Renderer& renderer = *GetContext().GetRenderer();
    RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    // The frame halves go under the screen's T-objects, and the picture goes on top, all in the
    // screen's projection.
    m_top->Draw();
    m_bottom->Draw();
    TScreen::Draw();
    if (m_picture) m_picture->Draw();
    renderer.SetWorldProjection(previous.Get());
}

void MessageScreen::Reload(LoadProgress progress) {
    RefCounterPtr<MessageScreen> replacement;
    if (m_prototype) {
        // The prototype is reloaded first so the clone picks up the new layout; this path drops
        // header clickability, while the other branch keeps it.
        m_prototype->Reload(progress);
        replacement = CloneWithMessage(m_prototype.Get(), m_description);
    } else {
        replacement =
            RefCounterPtr<MessageScreen>(new MessageScreen(GetContext(), nullptr, GetDescription(), LoadProgress()));
        replacement->SetMessage(m_description, m_headerClickable);
    }
    // The rebuilt box, carrying the same description, takes this screen's place.
    Replace(replacement.Get());
}

} // namespace vux
