#pragma once
// TextLayout: a text broken into aligned lines of glyph runs inside a box; the layout flags.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/graphics/BitmapFont.h"
#include "display/image/Vec2.h"

namespace vux {

class BitmapFontDrawer;

enum TextLayoutFlags : std::int32_t {
    TextAlignRight = 1,  // over TextAlignCenter
    TextAlignBottom = 2, // over TextAlignMiddle
    TextAlignCenter = 4,
    TextAlignMiddle = 8,
    TextSingleLine = 16,
    TextCapitalize = 32,
};

struct TextLine {
    GlyphRun Run;
    // In box coordinates, (0, 0) at the box's top-left.
    RectF Rect;
};

class TextLayout {
public:
    TextLayout(const RefCounterPtr<BitmapFontDrawer>& drawer, float boxWidth, float boxHeight, const std::wstring& text,
               std::int32_t flags);

    const std::vector<TextLine>& GetLines() const { return m_lines; }
    // The laid-out text's size; see Fits for whether it lies inside the box.
    Vec2F GetMeasuredSize() const { return m_measured; }
    bool Fits() const { return m_fits; }
    std::int32_t GetFlags() const { return m_flags; }
    BitmapFontDrawer& GetDrawer() const { return *m_drawer; }

    // Glyphs first .. first + count - 1 of the first line: the rectangle's
    // right edge is where a cursor after them stands. Meant for left-aligned text.
    bool GetRangeRect(int first, int count, RectF& rect) const;

private:
    void LayoutSingleLine(const std::wstring& text);
    void LayoutWrapped(const std::wstring& text);
    // Moves a line's rectangle by the horizontal alignment.
    void AlignHorizontally(RectF& rect) const;

    RefCounterPtr<BitmapFontDrawer> m_drawer;
    float m_boxWidth;
    float m_boxHeight;
    Vec2F m_measured;
    std::int32_t m_flags;
    bool m_fits = true;
    std::vector<TextLine> m_lines;
};

} // namespace vux
