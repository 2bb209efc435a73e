// TEdit: building from the layout, focus by click, editing keys, width-limited typing and the blinking caret.
#include "screens/tobjects/TEdit.h"

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/GraphicCache.h"
#include "display/image/WorldProjection.h"
#include "display/render/RendererClock.h"
#include "display/render/TextureOptions.h"
#include "display/sound/SoundContext.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

namespace {

// Editing keys of the window's key table.
enum EditKey : int {
    EditKeyBackspace = 22,
    EditKeyDelete = 67,
    EditKeyPageUp = 68,
    EditKeyPageDown = 69,
    EditKeyHome = 70,
    EditKeyEnd = 71,
};

} // namespace

void TEdit::Register() { RegisterTObjectType<TEdit>(L"TEdit"); }

// Width and Height default to 0. The text is always single-line and middle-aligned; "Capitalize"
// adds TextCapitalize to the text object only, while m_value keeps what was typed.
TEdit::TEdit(Screen* owner, SettingsNode* layoutNode) : TControl(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    RefCounterPtr<BitmapFont> font = ReadFont();
    m_width = ReadSettingValue<float>(node, L"Width", 0.0f);
    m_height = ReadSettingValue<float>(node, L"Height", 0.0f);
    // Without a width every character is refused; say so rather than fail silently.
    if (!(m_width > 0.0f))
        Log(LogWarning) << L"TEdit without a positive Width accepts no characters. Id: " << node.GetPath();
    std::int32_t flags = TextAlignMiddle | TextSingleLine;
    if (ReadSettingValue<bool>(node, L"Capitalize", false)) flags |= TextCapitalize;
    m_text = new Text(m_width, m_height, font, std::wstring(), flags, 0.0f, 0.0f);
    LoadPlacement(node, m_text->GetPlacement());

    // The sound event name is read only when SoundActive is set; otherwise it stays empty and no
    // sound is requested.
    m_soundActive = ReadSettingValue<bool>(node, L"SoundActive", false);
    if (m_soundActive) m_soundEvent = WideToUtf8(node.GetValue(L"SoundSource", std::wstring()));

    RefCounterPtr<SettingsNode> cursor;
    // The caret is optional. Without a "Cursor" child, m_caret stays null: Home, PageUp, Left and
    // Right leave the caret index alone, and nothing is drawn for it. The texture priority
    // defaults to the screen's.
    if (node.GetChild(L"Cursor", false, cursor)) {
        const std::wstring source = cursor->GetValue(L"Source", std::wstring());
        if (source.empty()) cursor->RaiseMissingChild(L"Source");
        GameContext& context = owner->GetContext();
        RefCounterPtr<Texture> texture = context.GetGraphicCache().GetTexture(source, TextureOptionsNone, 1);
        if (texture)
            texture->SetPriority(
                ReadSettingValue<std::int32_t>(*cursor, L"TexturePriority", owner->GetTexturePriority()), true);
        m_caret = new Sprite(texture, context.GetRenderer().Get());
    }
    // The censor is set before the caret copies the text placement, so the caret takes the same
    // censor and layout. Its centre then becomes the middle, so Update's Position is the caret's
    // midpoint.
    m_text->GetPlacement().ParentCensor = this;
    if (m_caret) {
        m_caret->GetPlacement() = m_text->GetPlacement();
        m_caret->GetPlacement().Center = {0.5f, 0.5f};
    }
}

// Both placements drop their censor pointer to this entry, which is about to be destroyed.
TEdit::~TEdit() {
    // The focus holds the relay, which goes with the entry.
    if (HasFocus()) GetOwner()->GetKeyboardFocus().Set(nullptr);
    m_text->GetPlacement().ParentCensor = nullptr;
    if (m_caret) m_caret->GetPlacement().ParentCensor = nullptr;
}

RefCounterPtr<BitmapFont> TEdit::ReadFont() const {
    const SettingsNode& node = *GetLayoutNode();
    const std::wstring source = node.GetValue(L"Source", std::wstring());
    if (source.empty()) node.RaiseMissingChild(L"Source");
    return BitmapFont::Create(GetOwner()->GetContext().GetFontManager(), source);
}

// Rebuilds the font from "Source" and lays the current value out again with it.
void TEdit::Reload() { m_text->SetFontAndText(ReadFont(), m_value); }

// Control-list sinks join this entry's own TextChanged sinks.
void TEdit::ConnectControlListSink(TControlListEventSink* sink, bool connect) {
    if (connect)
        AddEventSink(sink);
    else
        RemoveEventSink(sink);
}

// The focus holds the keyboard relay, not the entry, so the test compares against the relay.
bool TEdit::HasFocus() {
    Screen* owner = GetOwner();
    return owner != nullptr && owner->GetKeyboardFocus().Sink == &GetKeyboardRelay();
}

// Measures whatever the text object currently holds, so callers must have laid out the text they
// mean. A count of 0, or a failed range query, gives an empty rectangle.
RectF TEdit::MeasureRange(std::uint32_t count) {
    RectF rect{};
    if (count == 0) return rect;
    if (!m_text->GetLayout().GetRangeRect(0, static_cast<int>(count), rect)) rect = RectF{};
    return rect;
}

// The local reference keeps the entry alive while sinks run, even if one removes it from its
// screen.
void TEdit::ChangeText(const std::wstring& text) {
    m_value = text;
    m_text->SetText(m_value);
    RefCounterPtr<TEdit> self(this);
    FireEvent(&TEditEventSink::TextChanged, this);
}

// Any key resets the blink phase, so the caret shows at once. Example: "abc" with the caret at 2,
// then Backspace, gives "ac" with the caret at 1; Backspace at 0 and Delete at the end do nothing.
// Printable characters arrive through Char, not here.
void TEdit::KeyDown(KeyboardInput&, int code) {
    m_caretPhase = 1.0f;
    const auto length = static_cast<std::uint32_t>(m_value.size());
    switch (code) {
    case EditKeyBackspace:
        if (m_caretIndex == 0) return;
        --m_caretIndex;
        ChangeText(std::wstring(m_value).erase(m_caretIndex, 1));
        return;
    case EditKeyDelete:
        if (m_caretIndex >= length) return;
        ChangeText(std::wstring(m_value).erase(m_caretIndex, 1));
        return;
    case EditKeyHome:
    case EditKeyPageUp:
        if (m_caret) m_caretIndex = 0;
        return;
    case EditKeyEnd:
    case EditKeyPageDown:
        m_caretIndex = length;
        return;
    case KeyCodeLeft:
        if (m_caret && m_caretIndex > 0) --m_caretIndex;
        return;
    case KeyCodeRight:
        if (m_caret && m_caretIndex < length) ++m_caretIndex;
        return;
    default:
        return;
    }
}

// The candidate stays laid out in the text object, so a caller that rejects it must set the old
// text back, as Char does.
bool TEdit::Fits(const std::wstring& candidate) {
    m_text->SetText(candidate);
    const RectF range = MeasureRange(static_cast<std::uint32_t>(candidate.size()));
    return range.right - range.left <= m_width;
}

// fitting is the longest prefix length known to fit and tooLong the shortest known not to,
// starting one past the full text so the whole text is tried. Example: "hello" where three
// characters fit gives middle 3, which fits, then middle 4, which does not; the loop stops with
// "hel" and the caret at 3.
void TEdit::SetText(const std::wstring& text) {
    // Longest fitting start by halving: a longer text never lays out narrower.
    std::size_t fitting = 0;
    std::size_t tooLong = text.size() + 1;
    while (tooLong - fitting > 1) {
        const std::size_t middle = fitting + (tooLong - fitting) / 2;
        if (Fits(text.substr(0, middle)))
            fitting = middle;
        else
            tooLong = middle;
    }
    m_caretIndex = static_cast<std::uint32_t>(fitting);
    // The last Fits call may have left a longer prefix laid out; ChangeText lays out the chosen
    // one again.
    ChangeText(text.substr(0, fitting));
}

// The character is inserted at the caret. If it fits, m_value is set directly because Fits already
// left the candidate laid out; if not, the text object gets the old value back. Each accepted
// character sets the sound flag for Draw.
void TEdit::Char(KeyboardInput&, wchar_t character) {
    std::wstring candidate = m_value;
    candidate.insert(m_caretIndex, 1, character);
    if (Fits(candidate)) {
        ++m_caretIndex;
        m_value = candidate;
        if (m_soundActive) m_soundPending = true;
    } else {
        m_text->SetText(m_value);
    }
    RefCounterPtr<TEdit> self(this);
    FireEvent(&TEditEventSink::TextChanged, this);
}

// Works only with a world projection and only for releases inside the text rectangle. The first
// such click just takes the focus. Later clicks put the caret before the first character whose
// midpoint lies right of the click. Example: midpoints at 5, 15 and 25 with the click at 18 give
// index 2.
void TEdit::ButtonUp(MouseInput& input, const MouseButtonEvent&) {
    Screen* owner = GetOwner();
    WorldProjection* projection = owner->GetWorldProjection();
    if (projection == nullptr) return;
    const Vec2F point = WorldProjection::ScreenToWorld(
        input.Position.X, input.Position.Y, WorldProjection::GetMapping(owner->GetContext().GetWindow(), *projection));
    RectF rect;
    m_text->GetRect(rect, true);
    if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom) return;
    if (!HasFocus()) {
        owner->GetKeyboardFocus().Set(&GetKeyboardRelay());
        return;
    }
    const float along = point.x - rect.left;
    std::uint32_t index = 0;
    for (std::uint32_t i = 0; i < m_value.size(); ++i) {
        RectF character{};
        if (!m_text->GetLayout().GetRangeRect(static_cast<int>(i), 1, character)) break;
        if ((character.left + character.right) * 0.5f > along) break;
        index = i + 1;
    }
    m_caretIndex = index;
}

// The caret's x is the text's left edge plus the right edge of the first m_caretIndex characters.
// The phase falls by 0.8 per unit of clock Delta and wraps to 1 below zero; the caret shows above
// 0.5. Starting from 1, the caret is visible for 0.625 units and then hidden for 0.625.
void TEdit::Update() {
    if (!m_caret || !HasFocus()) return;
    RectF rect;
    m_text->GetRect(rect, false);
    float x = rect.left;
    if (m_caretIndex > 0) x += MeasureRange(m_caretIndex).right;
    m_caret->GetPlacement().Position = {x, rect.top + (rect.bottom - rect.top) * 0.5f};
    m_caretPhase -= 0.8f * GetOwner()->GetClock().Delta;
    if (m_caretPhase < 0.0f) m_caretPhase = 1.0f;
    m_caret->SetAlpha(m_caretPhase > 0.5f ? 1.0f : 0.0f);
}

// The sound plays at most once per Draw, even if several characters were accepted since the
// previous one.
void TEdit::Draw() {
    if (m_soundActive && m_soundPending) {
        m_soundPending = false;
        if (TavoSoundEngine* engine = GetOwner()->GetContext().GetSoundContext().GetEngine())
            engine->PlayEvent(m_soundEvent, 5);
    }
    m_text->Draw();
    if (m_caret && HasFocus()) m_caret->Draw();
}

} // namespace vux
