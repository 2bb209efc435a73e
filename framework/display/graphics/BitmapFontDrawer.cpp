// vux::BitmapFontDrawer: glyph sprites moved and clipped per glyph.

#include "display/graphics/BitmapFontDrawer.h"

#include "display/render/Texture.h"

namespace vux {

// One sprite per page texture, at the index glyphs' Page values use; holding m_font keeps the
// font's use, so m_impl stays valid.
BitmapFontDrawer::BitmapFontDrawer(const RefCounterPtr<BitmapFont>& font, float characterSpacing, float lineSpacing)
    : m_font(font), m_impl(&font->GetImpl()), m_characterSpacing(characterSpacing), m_lineSpacing(lineSpacing) {
    for (const RefCounterPtr<Texture>& page : m_impl->GetPages())
        m_sprites.push_back(MakeRef<Sprite>(page, &m_impl->GetRenderer()));
}

void BitmapFontDrawer::SetMaintainIntegerPosition(bool maintain) {
    for (auto& sprite : m_sprites) sprite->GetPlacement().MaintainIntegerPosition = maintain;
}

void BitmapFontDrawer::SetColor(const Color& color) {
    m_color = color;
    for (auto& sprite : m_sprites) sprite->SetColor(color, false);
}

void BitmapFontDrawer::SetAlpha(float alpha) {
    m_alpha = alpha;
    for (auto& sprite : m_sprites) sprite->SetAlpha(alpha);
}

float BitmapFontDrawer::GetLineStep() const { return m_impl->GetLineHeight() + m_lineSpacing; }

GlyphRun BitmapFontDrawer::MakeGlyphRun(const std::wstring& text) const { return m_impl->MakeGlyphRun(text); }

// The pen moves by each glyph's width, plus the character spacing before every glyph but the
// first; glyphs with Page -1, such as a synthesised space, only move it. At the end it moves down
// one line step.
void BitmapFontDrawer::DrawGlyphRun(const GlyphRun& run, bool measureOnly, Vec2F& pen) {
    bool first = true;
    for (std::int32_t reference : run) {
        const BitmapGlyph& glyph = m_impl->GetGlyph(reference);
        if (!first) pen.x += m_characterSpacing;
        first = false;
        if (!measureOnly && glyph.Page >= 0 && static_cast<std::size_t>(glyph.Page) < m_sprites.size()) {
            Sprite& sprite = *m_sprites[static_cast<std::size_t>(glyph.Page)];
            sprite.SetVisibleRect(glyph.Rect);
            // The sprite places its whole texture, so the rectangle's top-left is subtracted:
            // Rect.left 40, pen.x 10 and offset 1 give x = -29, showing the glyph at 11.
            sprite.GetPlacement().Position = Vec2F(glyph.Offset.x + pen.x - static_cast<float>(glyph.Rect.left),
                                                   glyph.Offset.y + pen.y - static_cast<float>(glyph.Rect.top));
            sprite.Draw();
        }
        pen.x += static_cast<float>(glyph.Width);
    }
    pen.y += GetLineStep();
}

// Glyph widths 8 and 6 with spacing 1 give x = 15; y is one line height plus the line spacing.
Vec2F BitmapFontDrawer::MeasureGlyphRun(const GlyphRun& run) {
    Vec2F pen;
    DrawGlyphRun(run, true, pen);
    return pen;
}

Vec2F BitmapFontDrawer::MeasureText(const std::wstring& text) { return MeasureGlyphRun(MakeGlyphRun(text)); }

} // namespace vux
