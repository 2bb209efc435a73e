// TextLayout: single-line and wrapped layout, alignment, fit and range rectangles.

#include "display/graphics/TextLayout.h"

#include <algorithm>

#include "core/Conversions.h"
#include "display/graphics/BitmapFontDrawer.h"

namespace vux {

namespace {

// Breaks a text into TextLine entries, each a glyph run with a rectangle in box coordinates.
// Capitalize upper-cases the text first; single-line mode makes one run aligned on both axes,
// while wrapped mode tokenizes into space runs, words and line feeds, packs tokens greedily into
// lines no wider than the box, trims spaces and stacks the lines by the drawer's line step,
// shifting the block vertically. Both modes record a measured size and whether the result lies
// within the box; GetRangeRect measures glyph prefixes of the first line.
std::wstring TrimSpaces(const std::wstring& line) {
    const std::size_t first = line.find_first_not_of(L' ');
    if (first == std::wstring::npos) return std::wstring();
    const std::size_t last = line.find_last_not_of(L' ');
    return line.substr(first, last - first + 1);
}

// Space runs (character 32 only), runs of other characters, and single line feeds.
std::vector<std::wstring> Tokenize(const std::wstring& text) {
    std::vector<std::wstring> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        // End starts one past, so a line feed is always a token of its own; "ab  c\n" gives "ab",
        // "  ", "c", "\n". Tabs count as word characters.
        std::size_t end = i + 1;
        if (c == L' ') {
            while (end < text.size() && text[end] == L' ') ++end;
        } else if (c != L'\n') {
            while (end < text.size() && text[end] != L' ' && text[end] != L'\n') ++end;
        }
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
    return tokens;
}

} // namespace

TextLayout::TextLayout(const RefCounterPtr<BitmapFontDrawer>& drawer, float boxWidth, float boxHeight,
                       const std::wstring& text, std::int32_t flags)
    : m_drawer(drawer), m_boxWidth(boxWidth), m_boxHeight(boxHeight), m_measured(boxWidth, boxHeight), m_flags(flags) {
    // Upper-casing comes before any measuring, so widths match the glyphs drawn.
    const std::wstring prepared = (flags & TextCapitalize) ? ToUpperWide(text) : text;
    if (flags & TextSingleLine)
        LayoutSingleLine(prepared);
    else
        LayoutWrapped(prepared);
}

void TextLayout::AlignHorizontally(RectF& rect) const {
    // A line's rectangle starts at 0, so right is its width; in a 100-wide box a 40-wide line
    // moves to 60..100 right-aligned or 30..70 centred.
    if (m_flags & TextAlignRight)
        rect.Offset(m_boxWidth - rect.right, 0.0f);
    else if (m_flags & TextAlignCenter)
        rect.Offset(m_boxWidth / 2.0f - (rect.left + rect.right) / 2.0f, 0.0f);
}

void TextLayout::LayoutSingleLine(const std::wstring& text) {
    TextLine line;
    line.Run = m_drawer->MakeGlyphRun(text);
    const Vec2F size = m_drawer->MeasureGlyphRun(line.Run);
    line.Rect = RectF(0.0f, 0.0f, size.x, size.y);
    AlignHorizontally(line.Rect);
    // Bottom wins over middle, as right wins over centre.
    if (m_flags & TextAlignBottom)
        line.Rect.Offset(0.0f, m_boxHeight - size.y);
    else if (m_flags & TextAlignMiddle)
        line.Rect.Offset(0.0f, m_boxHeight / 2.0f - size.y / 2.0f);
    // Taken after alignment, so offsets count: a 40-wide line right-aligned in a 100 box measures
    // 100 wide.
    m_measured = Vec2F(line.Rect.right, line.Rect.bottom);
    // A line wider than the box breaks this on some side, e.g. centred text gets a negative left.
    m_fits = line.Rect.left >= 0.0f && line.Rect.right <= m_boxWidth && line.Rect.top >= 0.0f &&
             line.Rect.bottom <= m_boxHeight;
    m_lines.push_back(std::move(line));
}

void TextLayout::LayoutWrapped(const std::wstring& text) {
    std::vector<std::wstring> stored;
    std::wstring current;
    float currentWidth = 0.0f;
    for (const std::wstring& token : Tokenize(text)) {
        const bool lineFeed = token == L"\n";
        const float width = lineFeed ? 0.0f : m_drawer->MeasureText(token).x;
        // The line's width is the sum of token widths; a token that would overflow breaks the line
        // only when it already holds something, so an over-wide first word stays alone on its
        // line.
        if (lineFeed || (width + currentWidth > m_boxWidth && !current.empty())) {
            stored.push_back(current);
            // A space run that causes the break is dropped rather than starting the next line; a
            // word starts the next line. A line feed on an empty line stores a blank line, so
            // "\n\n" gives blank lines.
            if (lineFeed || token[0] == L' ') {
                current.clear();
                currentWidth = 0.0f;
            } else {
                current = token;
                currentWidth = width;
            }
        } else {
            current += token;
            currentWidth += width;
        }
    }
    // A text ending in a line feed adds no extra blank line: "a\n" stores only "a".
    if (!current.empty()) stored.push_back(current);

    // Blank lines count toward the block height; three lines at step 20 make 60, which middle
    // alignment in a 100 box shifts down by 20.
    const float step = m_drawer->GetLineStep();
    const float blockHeight = static_cast<float>(stored.size()) * step;
    float shift = 0.0f;
    if (m_flags & TextAlignBottom)
        shift = m_boxHeight - blockHeight;
    else if (m_flags & TextAlignMiddle)
        shift = m_boxHeight / 2.0f - blockHeight / 2.0f;
    float widest = 0.0f;
    float y = 0.0f;
    for (const std::wstring& content : stored) {
        TextLine line;
        // Spaces kept inside stored content (a space run that fitted before a break) are trimmed,
        // so line width and alignment ignore them.
        line.Run = m_drawer->MakeGlyphRun(TrimSpaces(content));
        const float width = m_drawer->MeasureGlyphRun(line.Run).x;
        widest = std::max(widest, width);
        line.Rect = RectF(0.0f, y, width, y + step);
        AlignHorizontally(line.Rect);
        line.Rect.Offset(0.0f, shift);
        y += step;
        m_lines.push_back(std::move(line));
    }
    // Unlike single-line mode, this is the widest line's unaligned width and the vertical shift is
    // left out.
    m_measured = Vec2F(widest, blockHeight);
    m_fits = widest <= m_boxWidth && blockHeight <= m_boxHeight;
}

bool TextLayout::GetRangeRect(int first, int count, RectF& rect) const {
    if (m_lines.empty() || first < 0 || count < 0) return false;
    const TextLine& line = m_lines.front();
    const auto end = static_cast<std::size_t>(first) + static_cast<std::size_t>(count);
    // Only the first line is searched; a range reaching past its run fails.
    if (line.Run.size() < end) return false;
    const GlyphRun prefix(line.Run.begin(), line.Run.begin() + static_cast<std::ptrdiff_t>(end));
    const Vec2F size = m_drawer->MeasureGlyphRun(prefix);
    rect = RectF(line.Rect.left, line.Rect.top, line.Rect.left + size.x, line.Rect.top + size.y);
    // Example: a 5-glyph prefix 50 wide and glyphs 3..4 measuring 20 give left at line left + 30
    // and right at line left + 50; the height is the prefix's.
    if (first > 0) {
        const GlyphRun range(line.Run.begin() + first, line.Run.begin() + static_cast<std::ptrdiff_t>(end));
        rect.left = rect.right - m_drawer->MeasureGlyphRun(range).x;
    }
    return true;
}

} // namespace vux
