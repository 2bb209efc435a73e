#pragma once
// vux::BitmapFontDrawer: draws and measures glyph runs of one font with its spacing, colour and alpha.

#include <string>
#include <vector>

#include "core/Color.h"
#include "core/RefCounter.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/Sprite.h"
#include "display/image/Vec2.h"

namespace vux {

class BitmapFontDrawer : public virtual RefCounter {
public:
    // One sprite per texture page of the font; white and opaque.
    BitmapFontDrawer(const RefCounterPtr<BitmapFont>& font, float characterSpacing, float lineSpacing);

    void SetMaintainIntegerPosition(bool maintain);
    void SetColor(const Color& color);
    void SetAlpha(float alpha);
    const Color& GetColor() const { return m_color; }
    float GetAlpha() const { return m_alpha; }
    float GetCharacterSpacing() const { return m_characterSpacing; }
    float GetLineSpacing() const { return m_lineSpacing; }
    // The font's line height plus the line spacing.
    float GetLineStep() const;

    GlyphRun MakeGlyphRun(const std::wstring& text) const;
    // From the pen at the top-left of the first glyph's cell: each glyph's
    // pixels land at the pen plus its offset; the pen ends one line step
    // down, after the last glyph's advance.
    void DrawGlyphRun(const GlyphRun& run, bool measureOnly, Vec2F& pen);
    Vec2F MeasureGlyphRun(const GlyphRun& run);
    Vec2F MeasureText(const std::wstring& text);

    const RefCounterPtr<BitmapFont>& GetFont() const { return m_font; }
    impl::BitmapFontImpl& GetFontImpl() const { return *m_impl; }

private:
    RefCounterPtr<BitmapFont> m_font;
    impl::BitmapFontImpl* m_impl;
    std::vector<RefCounterPtr<Sprite>> m_sprites;
    float m_characterSpacing;
    float m_lineSpacing;
    Color m_color{255, 255, 255, 255};
    float m_alpha = 1.0f;
};

} // namespace vux
