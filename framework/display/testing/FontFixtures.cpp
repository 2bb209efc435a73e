// Bitmap-font files for tests.

#include "display/testing/FontFixtures.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Conversions.h"
#include "display/testing/ImageFixtures.h"

namespace vux::test {

// Glyphs "AB" from FixedWidthGlyphs(L"AB", 8, 10) give "Define CharList ( 'A' 'B' )", "Define
// WidthList ( 8, 8 )", "Define RectList ( (0, 0, 8, 10), (8, 0, 8, 10) )" and "Define OffsetList (
// (0, 0), (0, 0) )", one per line. Rects are written as left, top, width, height. The text is
// built wide and returned as UTF-8.
std::string DescribeFont(const std::vector<FontGlyphEntry>& glyphs) {
    std::wostringstream text;
    text << L"Define CharList (";
    for (const auto& g : glyphs) text << L" '" << g.Character << L"'";
    text << L" )\nDefine WidthList (";
    for (std::size_t i = 0; i < glyphs.size(); ++i) text << (i ? L", " : L" ") << glyphs[i].Width;
    text << L" )\nDefine RectList (";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const RectI& r = glyphs[i].Rect;
        text << (i ? L", " : L" ") << L"(" << r.left << L", " << r.top << L", " << r.Width() << L", " << r.Height()
             << L")";
    }
    text << L" )\nDefine OffsetList (";
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        text << (i ? L", " : L" ") << L"(" << glyphs[i].OffsetX << L", " << glyphs[i].OffsetY << L")";
    text << L" )\n";
    return WideToUtf8(text.str());
}

// Cells sit side by side from x 0 with zero offsets: "AB" with cell width 8 gives rects from 0 to
// 8 and from 8 to 16.
std::vector<FontGlyphEntry> FixedWidthGlyphs(const std::wstring& characters, int cellWidth, int height) {
    std::vector<FontGlyphEntry> glyphs;
    int x = 0;
    for (wchar_t c : characters) {
        glyphs.push_back(FontGlyphEntry{c, cellWidth, RectI(x, 0, x + cellWidth, height), 0, 0});
        x += cellWidth;
    }
    return glyphs;
}

// Each index always gets the same opaque colour: index 0 gives (40, 30, 60), index 1 gives (93,
// 127, 91).
void FixedWidthGlyphColor(std::size_t index, std::uint8_t rgba[4]) {
    rgba[0] = static_cast<std::uint8_t>(40 + (index * 53) % 200);
    rgba[1] = static_cast<std::uint8_t>(30 + (index * 97) % 210);
    rgba[2] = static_cast<std::uint8_t>(60 + (index * 31) % 190);
    rgba[3] = 255;
}

// The strip is as wide as the largest right edge. Each glyph's rect is painted with its index
// colour except its last column (x < right - 1), which stays unpainted and separates neighbouring
// cells.
RefCounterPtr<Image> FixedWidthStrip(const std::vector<FontGlyphEntry>& glyphs, int height) {
    int width = 0;
    for (const auto& g : glyphs) width = std::max(width, g.Rect.right);
    auto strip = MakeRef<Image>(width, height, PixelRGBA);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        std::uint8_t color[4];
        FixedWidthGlyphColor(i, color);
        const RectI& r = glyphs[i].Rect;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right - 1; ++x)
                for (int c = 0; c < 4; ++c) strip->GetPixelPtr(x, y)[c] = color[c];
    }
    return strip;
}

// Creates the parent folders first; an existing file is truncated.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes "<name>.txt" with the description and "_<name>.png" with the strip into root/folder.
void WriteFont(const std::string& root, const std::string& folder, const std::string& name,
               const std::vector<FontGlyphEntry>& glyphs, const Image& strip) {
    const std::string description = DescribeFont(glyphs);
    WriteBytes(root + "/" + folder + "/" + name + ".txt",
               std::vector<std::uint8_t>(description.begin(), description.end()));
    WriteBytes(root + "/" + folder + "/_" + name + ".png", EncodePng(strip));
}

} // namespace vux::test
