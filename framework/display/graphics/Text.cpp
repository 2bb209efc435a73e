// vux::Text: markup preparation, relayout on every change, drawing and stamping.

#include "display/graphics/Text.h"

#include "core/Conversions.h"

namespace vux {

// A Text owns its string, flags, box size and a font drawer, and rebuilds its TextLayout at once
// on every change that affects layout. Draw and GetLayout build a layout only when none exists.
// Drawing offsets each laid-out line by the placement's top-left for the box, draws its glyph run,
// and then stamps the draw with the font's renderer.
Text::Text(float boxWidth, float boxHeight, const RefCounterPtr<BitmapFont>& font, const std::wstring& text,
           std::int32_t flags, float characterSpacing, float lineSpacing)
    : m_text(text),
      m_flags(flags),
      m_boxWidth(boxWidth),
      m_boxHeight(boxHeight),
      m_drawer(MakeRef<BitmapFontDrawer>(font, characterSpacing, lineSpacing)) {}

Text::~Text() = default;

void Text::SetText(const std::wstring& text) {
    // Equal text skips the rebuild.
    if (text == m_text) return;
    m_text = text;
    Relayout();
}

void Text::ReplaceDrawer(const RefCounterPtr<BitmapFont>& font) {
    // Only spacing and alpha are copied across; any other setting made on the old drawer is lost.
    auto drawer = MakeRef<BitmapFontDrawer>(font, m_drawer->GetCharacterSpacing(), m_drawer->GetLineSpacing());
    drawer->SetAlpha(m_drawer->GetAlpha());
    // The existing layout still refers to the old drawer, so each caller relayouts right after
    // this.
    m_drawer = drawer;
}

void Text::SetFont(const RefCounterPtr<BitmapFont>& font) {
    // Compared by object identity: the same font object skips both the new drawer and the
    // relayout.
    if (font.Get() == m_drawer->GetFont().Get()) return;
    ReplaceDrawer(font);
    Relayout();
}

void Text::SetFontAndText(const RefCounterPtr<BitmapFont>& font, const std::wstring& text) {
    // No same-font check here: the drawer is always replaced and the text laid out again.
    ReplaceDrawer(font);
    m_text = text;
    Relayout();
}

void Text::SetSize(float width, float height) {
    m_boxWidth = width;
    m_boxHeight = height;
    Relayout();
}

void Text::SetFlags(std::int32_t flags) {
    m_flags = flags;
    Relayout();
}

void Text::Relayout() {
    m_layout.reset();
    std::wstring prepared = m_text;
    ReplaceAllWide(prepared, L"<br>", L"\n");
    // Example: "a<br>b</br>" becomes "a\nb".
    ReplaceAllWide(prepared, L"</br>", L"");
    m_layout = std::make_unique<TextLayout>(m_drawer, m_boxWidth, m_boxHeight, prepared, m_flags);
}

const TextLayout& Text::GetLayout() {
    if (!m_layout) Relayout();
    return *m_layout;
}

void Text::Draw() {
    if (!m_layout) Relayout();
    // The top-left comes from the box size, not the measured text, so alignment inside the layout
    // decides where the glyphs land.
    const Vec2F topLeft = GetPlacement().GetTopLeft(m_boxWidth, m_boxHeight, true);
    for (const TextLine& line : m_layout->GetLines()) {
        Vec2F pen(topLeft.x + line.Rect.left, topLeft.y + line.Rect.top);
        m_drawer->DrawGlyphRun(line.Run, false, pen);
    }
    // One stamp after all lines, not one per line.
    StampDraw(m_drawer->GetFontImpl().GetRenderer());
}

void Text::GetRect(RectF& rect, bool resolved) { rect = GetPlacement().GetRect(m_boxWidth, m_boxHeight, resolved); }

} // namespace vux
