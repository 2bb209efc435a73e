// vux::TText: reading the text keys, the text by id, language reloads and clones.

#include "screens/tobjects/TText.h"

#include <algorithm>
#include <memory>

#include "core/SettingValue.h"
#include "core/TextTable.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

// Font first, then the box size, flags and offsets, then the text; placement and colours come
// after, and the background last, because it copies the text's box and placement.
TText::TText(Screen* owner, SettingsNode* layoutNode) : TObject(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    RefCounterPtr<BitmapFont> font = ReadFont();
    float defaultWidth = 0.0f;
    // Without a world projection the default width is 0.
    if (WorldProjection* projection = owner->GetWorldProjection())
        defaultWidth = projection->GetView().WorldRect.Width();
    const float width = ReadSettingValue<float>(node, L"Width", defaultWidth);
    const float height = ReadSettingValue<float>(node, L"Height", -1.0f);
    const std::int32_t flags = ReadLayoutFlags(node);
    const float hOffset = ReadSettingValue<float>(node, L"HOffset", 0.0f);
    const float vOffset = ReadSettingValue<float>(node, L"VOffset", 0.0f);
    m_text = new Text(width, height, font, ReadText(node), flags, hOffset, vOffset);
    // The height -1 (the default) is compared exactly; it keeps the width and sets the height to
    // the measured text height.
    if (height == -1.0f) m_text->SetSize(width, m_text->GetLayout().GetMeasuredSize().y);
    LoadPlacement(node, m_text->GetPlacement());
    m_text->GetPlacement().ParentCensor = this;
    m_text->GetDrawer().SetColor(ReadSettingValue<Color>(node, L"Color", Color(255, 255, 255, 255)));
    m_text->GetDrawer().SetAlpha(ReadSettingValue<float>(node, L"Alpha", 1.0f));
    const Color background = ReadSettingValue<Color>(node, L"BackgroundColor", Color(0, 0, 0, 0));
    // Only an all-zero colour means no background; any other colour makes a rectangle the size of
    // the text box.
    if (!(background == Color(0, 0, 0, 0))) {
        m_background = new FillRect(owner->GetContext().GetRenderer().Get(), m_text->GetBoxWidth(),
                                    m_text->GetBoxHeight(), background);
        // The placement is copied, not shared, so Update copies it again every frame.
        m_background->GetPlacement() = m_text->GetPlacement();
    }
}

TText::~TText() {
    m_text->GetPlacement().ParentCensor = nullptr;
    if (m_background) m_background->GetPlacement().ParentCensor = nullptr;
    m_text = nullptr;
    m_background = nullptr;
}

RefCounterPtr<BitmapFont> TText::ReadFont() const {
    const SettingsNode& node = *GetLayoutNode();
    const std::wstring source = node.GetValue(L"Source", std::wstring());
    if (source.empty()) node.RaiseMissingChild(L"Source");
    return BitmapFont::Create(GetOwner()->GetContext().GetFontManager(), source);
}

// HAlignment adds a flag only for "center" or "right"; VAlignment adds none for "top", adds bottom
// for "bottom", and adds middle for anything else, even when absent. So a node without these keys
// gives only TextAlignMiddle, plus TextSingleLine if "WordWrap" is false.
std::int32_t TText::ReadLayoutFlags(const SettingsNode& node) {
    std::int32_t flags = 0;
    const std::wstring horizontal = node.GetValue(L"HAlignment", std::wstring());
    if (horizontal == L"center")
        flags |= TextAlignCenter;
    else if (horizontal == L"right")
        flags |= TextAlignRight;
    const std::wstring vertical = node.GetValue(L"VAlignment", std::wstring());
    if (vertical == L"bottom")
        flags |= TextAlignBottom;
    else if (vertical != L"top")
        flags |= TextAlignMiddle;
    if (!ReadSettingValue<bool>(node, L"WordWrap", true)) flags |= TextSingleLine;
    if (ReadSettingValue<bool>(node, L"Capitalize", false)) flags |= TextCapitalize;
    return flags;
}

// A present "Text" wins even when empty; otherwise the id splits at its first slash, so "a/b/c"
// looks up "a" and "b/c", and "a" looks up "a" with an empty second part.
std::wstring TText::ReadText(const SettingsNode& node) {
    bool absent = false;
    const std::wstring literal = node.GetValue(L"Text", std::wstring(), &absent);
    if (!absent) return literal;
    const std::wstring id = node.GetValue(L"TextId", node.GetPath());
    const std::size_t slash = id.find(L'/');
    if (slash == std::wstring::npos) return GetAreaText(id, std::wstring());
    return GetAreaText(id.substr(0, slash), id.substr(slash + 1));
}

void TText::Reload() {
    // A text set by code stays through language changes.
    if (m_keepText) return;
    // A new font brings a new glyph drawer, which starts white: the layout's colour must survive.
    const Color color = m_text->GetDrawer().GetColor();
    m_text->SetFontAndText(ReadFont(), ReadText(*GetLayoutNode()));
    m_text->GetDrawer().SetColor(color);
}

TObject* TText::Clone() {
    auto* clone = new TText(GetOwner(), GetLayoutNode());
    // Every clone keeps its text; it copies the text only when this object's text was set by code,
    // otherwise it shows the layout's text and never reloads it.
    clone->m_keepText = true;
    if (m_keepText) clone->m_text->SetText(m_text->GetText());
    return clone;
}

void TText::Update() {
    m_text->GetDrawer().SetMaintainIntegerPosition(m_text->GetPlacement().MaintainIntegerPosition);
    // The return value is dropped; the call is made for its work on the text before the box size
    // is read below.
    m_text->GetLayout();
    if (m_background) {
        // The background follows the box size and placement on every frame.
        m_background->SetSize(m_text->GetBoxWidth(), m_text->GetBoxHeight());
        m_background->GetPlacement() = m_text->GetPlacement();
    }
}

void TText::Draw() {
    // The background is drawn first so the text lies over it.
    if (m_background) m_background->Draw();
    m_text->Draw();
}

// Only the text is given out, not the background.
void TText::GetGraphic(RefCounterPtr<Graphic>& out) { out = m_text; }

void TText::RegisterType() { TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TTextFactory>()); }

} // namespace vux
