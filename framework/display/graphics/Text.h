#pragma once
// vux::Text: a string in a bitmap font, laid out in a box and drawn line by line.

#include <cstdint>
#include <memory>
#include <string>

#include "core/RefCounter.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Graphic.h"
#include "display/graphics/TextLayout.h"

namespace vux {

class Text : public Graphic {
public:
    Text(float boxWidth, float boxHeight, const RefCounterPtr<BitmapFont>& font, const std::wstring& text,
         std::int32_t flags, float characterSpacing, float lineSpacing);
    ~Text() override;

    std::wstring GetText() const { return m_text; }
    // Nothing for an equal text.
    void SetText(const std::wstring& text);
    // Nothing for the same font; a new drawer keeps spacing and alpha, the colour goes back to white.
    void SetFont(const RefCounterPtr<BitmapFont>& font);
    void SetFontAndText(const RefCounterPtr<BitmapFont>& font, const std::wstring& text);
    void SetSize(float width, float height);
    void SetFlags(std::int32_t flags);
    std::int32_t GetFlags() const { return m_flags; }
    float GetBoxWidth() const { return m_boxWidth; }
    float GetBoxHeight() const { return m_boxHeight; }

    // "<br>" becomes a line feed, "</br>" goes, then the text is laid out anew.
    void Relayout();
    // Built when absent.
    const TextLayout& GetLayout();
    bool HasLayout() const { return static_cast<bool>(m_layout); }
    // Colour, alpha and whole-pixel placement go here and keep the layout.
    BitmapFontDrawer& GetDrawer() const { return *m_drawer; }

    void Draw();
    // The box, whatever the text's measured size.
    void GetRect(RectF& rect, bool resolved) override;

private:
    void ReplaceDrawer(const RefCounterPtr<BitmapFont>& font);

    std::wstring m_text;
    std::int32_t m_flags;
    float m_boxWidth;
    float m_boxHeight;
    RefCounterPtr<BitmapFontDrawer> m_drawer;
    std::unique_ptr<TextLayout> m_layout;
};

} // namespace vux
