#pragma once
// fontgen: the character set of the listed languages' texts, and one bitmap font rendered with FreeType.

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

struct FontEntry {
    std::string Name;
    std::string File;
    int PixelSize = 0;
    std::uint32_t Colour = 0xFFFFFF; // the glyphs' colour as 0xRRGGBB
};

// Lines "name file size [colour]", the colour as six hex digits RRGGBB (white
// when left out); '#' starts a comment. Throws on a malformed line.
std::vector<FontEntry> ReadFontList(const std::string& path);

// Printable ASCII, Latin-1 letters, common typographic marks, and every
// character in the elements named by the
// languages of Screens/Language/Languages in xml/framework.xml, in
// xml/text_*.xml. Sorted.
std::vector<char32_t> CollectCharacters(const std::string& dataDirectory);

struct GeneratedFont {
    std::string Description;       // UTF-8, no byte-order mark
    std::vector<std::uint8_t> Png; // glyphs in the font's colour, coverage in alpha
    std::vector<char32_t> Missing; // characters the font file lacks
};

GeneratedFont RenderFont(const std::string& fontFile, int pixelSize, const std::vector<char32_t>& characters,
                         std::uint32_t colour = 0xFFFFFF);

} // namespace fontgen
