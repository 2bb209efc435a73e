// The description grammar and the strip repacking of bitmap fonts.

#include "display/graphics/BitmapFontDescription.h"

#include <algorithm>
#include <cwctype>

namespace vux {

namespace {

// Thrown inside the parser and caught only in ParseBitmapFontDescription, carrying the wchar_t
// offset.
struct ParseFailure {
    std::int64_t Position;
};

class DescriptionParser {
public:
    explicit DescriptionParser(const std::wstring& text) : m_text(text) {}

    // Words other than "Define" are skipped, so other text between sections is ignored. CharList
    // may come only once; a later WidthList, RectList or OffsetList overwrites an earlier one. Any
    // section missing fails at the end of the text.
    void Parse(std::vector<BitmapGlyph>& glyphs) {
        bool haveChars = false, haveWidths = false, haveRects = false, haveOffsets = false;
        std::wstring word;
        while (NextWord(word)) {
            if (word != L"Define") continue;
            if (!NextWord(word)) Fail();
            const bool list = word == L"WidthList" || word == L"RectList" || word == L"OffsetList";
            if (word == L"CharList") {
                if (haveChars) Fail();
                ReadCharList(glyphs);
                haveChars = true;
            } else if (list && !haveChars) {
                // The character list comes first: the other lists are counted by it.
                Fail();
            } else if (word == L"WidthList") {
                ReadWidths(glyphs);
                haveWidths = true;
            } else if (word == L"RectList") {
                ReadRects(glyphs);
                haveRects = true;
            } else if (word == L"OffsetList") {
                ReadOffsets(glyphs);
                haveOffsets = true;
            }
        }
        if (!haveChars || !haveWidths || !haveRects || !haveOffsets) Fail();
    }

private:
    // Reports m_pos as it stands, counted in wide characters from the start of the text.
    [[noreturn]] void Fail() const { throw ParseFailure{static_cast<std::int64_t>(m_pos)}; }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    wchar_t Peek() const { return m_text[m_pos]; }

    void SkipSpace() {
        while (!AtEnd() && std::iswspace(static_cast<wint_t>(Peek()))) ++m_pos;
    }

    // A word is a maximal run of non-blank characters, so "Define(" is one word and matches
    // nothing.
    bool NextWord(std::wstring& word) {
        SkipSpace();
        if (AtEnd()) return false;
        const std::size_t start = m_pos;
        while (!AtEnd() && !std::iswspace(static_cast<wint_t>(Peek()))) ++m_pos;
        word = m_text.substr(start, m_pos - start);
        return true;
    }

    void Expect(wchar_t character) {
        SkipSpace();
        if (AtEnd() || Peek() != character) Fail();
        ++m_pos;
    }

    // Is the next non-blank character this one? Consumes it when it is.
    bool Accept(wchar_t character) {
        SkipSpace();
        if (AtEnd() || Peek() != character) return false;
        ++m_pos;
        return true;
    }

    // An optional sign, then at least one digit; "-12" gives -12, and a sign without digits fails
    // just after it. Values above 1000000000 fail, which keeps the result within int.
    int Integer() {
        SkipSpace();
        bool negative = false;
        if (!AtEnd() && (Peek() == L'-' || Peek() == L'+')) {
            negative = Peek() == L'-';
            ++m_pos;
        }
        const std::size_t start = m_pos;
        long long value = 0;
        while (!AtEnd() && Peek() >= L'0' && Peek() <= L'9') {
            value = value * 10 + (Peek() - L'0');
            if (value > 1000000000LL) Fail();
            ++m_pos;
        }
        if (m_pos == start) Fail();
        return static_cast<int>(negative ? -value : value);
    }

    // Every character that is not a quote is skipped, the opening '(' included, up to the closing
    // ')'. "( 'A' 'B' )" yields A then B.
    void ReadCharList(std::vector<BitmapGlyph>& glyphs) {
        glyphs.clear();
        while (true) {
            if (AtEnd()) Fail();
            const wchar_t c = Peek();
            if (c == L')') {
                ++m_pos;
                break;
            }
            if (c != L'\'') {
                ++m_pos;
                continue;
            }
            // The two characters after the opening quote always belong to the
            // token, so ' ', ')' and ''' are characters too.
            const std::size_t start = m_pos;
            // A token needs three characters from the opening quote; with fewer left, the failure
            // is reported at the end of the text.
            if (m_pos + 2 >= m_text.size()) {
                m_pos = m_text.size();
                Fail();
            }
            m_pos += 3;
            while (!AtEnd() && Peek() != L' ' && Peek() != L')') ++m_pos;
            if (m_text[start + 2] != L'\'') {
                // The failure position is the token's opening quote.
                m_pos = start;
                Fail();
            }
            BitmapGlyph glyph;
            glyph.Character = static_cast<std::int32_t>(m_text[start + 1]);
            glyphs.push_back(glyph);
        }
        if (glyphs.empty()) Fail();
    }

    // "(" entry { [","] entry } ")" with exactly as many entries as characters.
    template <class ReadEntry>
    void ReadList(std::size_t count, ReadEntry readEntry) {
        Expect(L'(');
        for (std::size_t i = 0; i < count; ++i) {
            // Commas between entries are optional: "(5 6,7)" reads three widths.
            if (i > 0) Accept(L',');
            readEntry(i);
        }
        Expect(L')');
    }

    void ReadWidths(std::vector<BitmapGlyph>& glyphs) {
        std::vector<int> widths(glyphs.size());
        ReadList(glyphs.size(), [&](std::size_t i) { widths[i] = Integer(); });
        // Values land in the glyphs only after the whole list has been read.
        for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i].Width = widths[i];
    }

    void ReadRects(std::vector<BitmapGlyph>& glyphs) {
        std::vector<BitmapGlyph> read(glyphs.size());
        ReadList(glyphs.size(), [&](std::size_t i) {
            SkipSpace();
            // The position of each rectangle's '(' (blanks skipped) is kept for BitmapFontImpl's
            // error message when repacking rejects the glyph.
            read[i].RectPosition = static_cast<std::int64_t>(m_pos);
            Expect(L'(');
            const int x = Integer();
            Expect(L',');
            const int y = Integer();
            Expect(L',');
            const int w = Integer();
            Expect(L',');
            const int h = Integer();
            Expect(L')');
            // Width and height become right and bottom edges: (4, 0, 6, 12) becomes RectI(4, 0,
            // 10, 12).
            read[i].Rect = RectI(x, y, x + w, y + h);
        });
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            glyphs[i].Rect = read[i].Rect;
            glyphs[i].RectPosition = read[i].RectPosition;
        }
    }

    void ReadOffsets(std::vector<BitmapGlyph>& glyphs) {
        std::vector<Vec2F> offsets(glyphs.size());
        ReadList(glyphs.size(), [&](std::size_t i) {
            Expect(L'(');
            const int dx = Integer();
            Expect(L',');
            const int dy = Integer();
            Expect(L')');
            offsets[i] = Vec2F(static_cast<float>(dx), static_cast<float>(dy));
        });
        for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i].Offset = offsets[i];
    }

    // A reference to the text, so a parser must not outlive it; ParseBitmapFontDescription uses a
    // temporary within one expression.
    const std::wstring& m_text;
    std::size_t m_pos = 0;
};

// Smallest power of two not below the value, 1 for values up to 1: 12 gives 16, 300 gives 512.
int PowerOfTwoAtLeast(int value) {
    int result = 1;
    while (result < value) result *= 2;
    return result;
}

} // namespace

bool ParseBitmapFontDescription(const std::wstring& text, std::vector<BitmapGlyph>& glyphs,
                                std::int64_t& failPosition) {
    try {
        DescriptionParser(text).Parse(glyphs);
        return true;
    } catch (const ParseFailure& failure) {
        failPosition = failure.Position;
        return false;
    }
}

bool RepackBitmapFontStrip(const Image& strip, std::vector<BitmapGlyph>& glyphs, BitmapFontPages& pages,
                           std::size_t& failedGlyph) {
    // a is the row height (the strip height, at least 1) and c the page width. A 40-pixel strip
    // gives c = max(256, 64) = 256 and 256 / 40 = 6 rows per page.
    const int a = std::max(strip.Height, 1);
    const int c = std::max(256, PowerOfTwoAtLeast(a));
    pages = BitmapFontPages();
    pages.PageWidth = c;
    pages.RowsPerPage = c / a;

    // Validation first: nothing is copied from a rectangle outside the strip.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const RectI& r = glyphs[i].Rect;
        const bool inside = r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
                            r.right <= strip.Width && r.bottom <= strip.Height;
        // Rows are built from consecutive glyphs, so left edges must not go backwards.
        const bool ordered = i == 0 || r.left >= glyphs[i - 1].Rect.left;
        if (!inside || !ordered || r.Width() > c) {
            failedGlyph = i;
            return false;
        }
    }

    struct Row {
        std::size_t First = 0;
        std::size_t End = 0;
        int Left = 0;
        int Right = 0;
    };
    std::vector<Row> rows;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const RectI& r = glyphs[i].Rect;
        // A glyph joins the current row while the span from the row's left edge to the largest
        // right edge stays within c. With c 256, a row from 0 to 250 and a glyph ending at 260,
        // the span is 260, so a new row starts at that glyph's left edge.
        if (!rows.empty() && std::max(rows.back().Right, r.right) - rows.back().Left <= c) {
            rows.back().End = i + 1;
            rows.back().Right = std::max(rows.back().Right, r.right);
            continue;
        }
        rows.push_back(Row{i, i + 1, r.left, r.right});
    }

    const auto perPage = static_cast<std::size_t>(pages.RowsPerPage);
    for (std::size_t first = 0; first < rows.size(); first += perPage) {
        const std::size_t count = std::min(perPage, rows.size() - first);
        const auto page = static_cast<std::int32_t>(pages.Images.size());
        // Each page is only as tall as its rows need, rounded up to a power of two: 6 rows of 40
        // give 240, then 256; a last page of 2 rows gives 128.
        auto image = MakeRef<Image>(c, PowerOfTwoAtLeast(static_cast<int>(count) * a), strip.PixelType);
        for (std::size_t k = 0; k < count; ++k) {
            const Row& row = rows[first + k];
            const int top = static_cast<int>(k) * a;
            // The row's horizontal span is copied at the full strip height into band k of the
            // page.
            Image::CopyRect(RectI(row.Left, 0, row.Right, strip.Height), *image, strip, 0, top);
            for (std::size_t g = row.First; g < row.End; ++g) {
                glyphs[g].Page = page;
                // Shifts the rectangle left by the row's left edge and down by the band's top, so
                // it addresses the page.
                glyphs[g].Rect.Offset(-row.Left, top);
            }
        }
        pages.Images.push_back(image);
    }
    return true;
}

} // namespace vux
