#pragma once
// Bitmap-font description files: the glyph record, the parser of the four lists, and the repacking of the strip.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"
#include "display/image/Vec2.h"

namespace vux {

struct BitmapGlyph {
    std::int32_t Character = 0;
    // Texture page; -1 for a glyph without image.
    std::int32_t Page = 0;
    // On the page (in the strip before repacking).
    RectI Rect;
    std::int32_t Width = 0;
    Vec2F Offset;
    // Where the glyph's rectangle stands in the description, for messages.
    std::int64_t RectPosition = 0;
};

// Parses "Define CharList ( 'A' 'B' ... )" and the WidthList, RectList and
// OffsetList sections into glyphs in file order. False with the character
// position where reading stopped when the text breaks the grammar.
bool ParseBitmapFontDescription(const std::wstring& text, std::vector<BitmapGlyph>& glyphs, std::int64_t& failPosition);

struct BitmapFontPages {
    std::vector<RefCounterPtr<Image>> Images;
    // Width of every page: a power of two of at least 256 and at least the strip height.
    int PageWidth = 0;
    int RowsPerPage = 0;
};

// Cuts the strip into rows of consecutive glyphs no wider than a page and
// stacks the rows on pages, moving every glyph's rectangle with its row.
// False with the offending glyph's index when the glyphs are not listed left
// to right, a glyph is wider than a page, or a rectangle leaves the strip.
bool RepackBitmapFontStrip(const Image& strip, std::vector<BitmapGlyph>& glyphs, BitmapFontPages& pages,
                           std::size_t& failedGlyph);

} // namespace vux
