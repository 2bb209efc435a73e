#pragma once
// Bitmap-font files for tests: descriptions written from glyph tables, and fixed-width fonts with their strips.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"

namespace vux::test {

struct FontGlyphEntry {
    wchar_t Character = 0;
    int Width = 0;
    RectI Rect; // x, y, right, bottom in the strip
    int OffsetX = 0;
    int OffsetY = 0;
};

// The four sections in the order CharList, WidthList, RectList, OffsetList.
std::string DescribeFont(const std::vector<FontGlyphEntry>& glyphs);

// Glyphs `cellWidth` wide and advancing by it, side by side in a strip
// `height` high; each glyph is an opaque block of its own colour with a
// one-pixel transparent border on the right, so neighbours stay apart.
std::vector<FontGlyphEntry> FixedWidthGlyphs(const std::wstring& characters, int cellWidth, int height);
RefCounterPtr<Image> FixedWidthStrip(const std::vector<FontGlyphEntry>& glyphs, int height);
// The colour of the glyph at `index` in FixedWidthStrip.
void FixedWidthGlyphColor(std::size_t index, std::uint8_t rgba[4]);

// Writes <root>/<folder>/<name>.txt and <root>/<folder>/_<name>.png.
void WriteFont(const std::string& root, const std::string& folder, const std::string& name,
               const std::vector<FontGlyphEntry>& glyphs, const Image& strip);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace vux::test
