// fontgen: character collection, glyph rendering into a strip, the description text.

#include "FontGen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_image_write.h>
#include <tinyxml.h>

namespace fontgen {

namespace {

// Encodes one code point as one to four UTF-8 bytes; U+00E9 is below 0x800, so it becomes 0xC3
// (0xC0 | 0xE9 >> 6) and 0xA9 (0x80 | 0x29).
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Invalid sequences are skipped: they cannot be drawn anyway.
void AddUtf8(const std::string& text, std::set<char32_t>& characters) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is
        // 4. A stray continuation byte, any other byte, or a sequence cut off at the end is
        // stepped over one byte at a time.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F for two bytes. With 0xC3
        // 0xA9 this gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? byte : static_cast<char32_t>(byte & (0x7F >> length));
        for (std::size_t k = 1; k < static_cast<std::size_t>(length); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        // Control characters such as newlines and tabs in the tables are not drawn, so they are
        // not collected.
        if (c >= 32) characters.insert(c);
        i += static_cast<std::size_t>(length);
    }
}

// Text counts only inside an element named by a language id, or anywhere below one. The flag is
// passed down, so text in elements nested inside a language element is still collected.
void CollectFromElement(const TiXmlElement& element, const std::set<std::string>& languages,
                        std::set<char32_t>& characters, bool inLanguage) {
    const bool language = inLanguage || languages.count(element.ValueStr()) > 0;
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* nested = child->ToElement())
            CollectFromElement(*nested, languages, characters, language);
        else if (language && child->ToText())
            AddUtf8(child->ValueStr(), characters);
    }
}

// Releases the face before the library, on every exit from RenderFont, including the throws.
struct Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Pixel metrics of one rendered glyph, with its 8-bit coverage stored as Height rows of Width
// bytes.
struct Glyph {
    char32_t Character = 0;
    int Advance = 0;
    int Left = 0; // bearing from the pen
    int Top = 0;  // from the line's top, before the common shift
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
    int X = 0; // in the strip
};

// Wraps the character in single quotes, as written in the CharList of the description.
std::string Quoted(char32_t c) { return "'" + Utf8(c) + "'"; }

} // namespace

// Each line holds a name, a font file, a pixel size from 4 to 200 and an optional RRGGBB colour. A
// '#' starts a comment, and blank lines are skipped. Anything else throws, naming the file and the
// line.
std::vector<FontEntry> ReadFontList(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<FontEntry> fonts;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        FontEntry entry;
        if (!(words >> entry.Name)) continue;
        const std::string expected = path + ":" + std::to_string(number) + ": expected: name file size [RRGGBB]";
        if (!(words >> entry.File >> entry.PixelSize) || entry.PixelSize < 4 || entry.PixelSize > 200)
            throw std::runtime_error(expected);
        std::string colour, rest;
        if (words >> colour) {
            if (colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
                words >> rest)
                throw std::runtime_error(expected);
            entry.Colour = static_cast<std::uint32_t>(std::stoul(colour, nullptr, 16));
        }
        fonts.push_back(entry);
    }
    return fonts;
}

// Returns the fixed base set together with every character in the language texts of
// xml/text_*.xml. The result is in ascending code-point order, because it comes from a std::set.
std::vector<char32_t> CollectCharacters(const std::string& dataDirectory) {
    std::set<char32_t> characters;
    for (char32_t c = 32; c < 127; ++c) characters.insert(c);
    // Letters and marks of Latin-1 and the common typographic marks, so that a
    // new word in a listed language rarely needs new fonts.
    for (char32_t c = 0xC0; c <= 0xFF; ++c) characters.insert(c);
    // Latin Extended-A: the letters of the other European languages that
    // players type into their names ("Łukasz", "Dvořák", "Şule").
    for (char32_t c = 0x100; c <= 0x17F; ++c) characters.insert(c);
    for (char32_t c : std::u32string_view(
             U"\u00A0\u00A9\u00AB\u00B0\u00BB\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E\u2022\u2026\u20AC"))
        characters.insert(c);

    TiXmlDocument framework;
    if (!framework.LoadFile(dataDirectory + "/xml/framework.xml"))
        throw std::runtime_error("cannot read " + dataDirectory + "/xml/framework.xml");
    std::set<std::string> languages;
    // The ids are read from root/Screens/Language/Languages. A missing step along that path gives
    // a null element, which ends in the throw below.
    const TiXmlElement* list = TiXmlHandle(&framework)
                                   .FirstChildElement()
                                   .FirstChildElement("Screens")
                                   .FirstChildElement("Language")
                                   .FirstChildElement("Languages")
                                   .ToElement();
    if (list && list->GetText()) {
        std::istringstream ids(list->GetText());
        std::string id;
        // Ids are split at commas only, and empty pieces, such as the one after a trailing comma,
        // are dropped.
        while (std::getline(ids, id, ','))
            if (!id.empty()) languages.insert(id);
    }
    if (languages.empty()) throw std::runtime_error("no <Languages> in xml/framework.xml");

    std::vector<std::filesystem::path> tables;
    for (const auto& entry : std::filesystem::directory_iterator(dataDirectory + "/xml")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("text_", 0) == 0 && entry.path().extension() == ".xml") tables.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting fixes the order in which tables are read, so a
    // failure reports the same file on every run.
    std::sort(tables.begin(), tables.end());
    for (const auto& path : tables) {
        TiXmlDocument table;
        if (!table.LoadFile(path.string())) throw std::runtime_error("cannot read " + path.string());
        if (const TiXmlElement* root = table.RootElement()) CollectFromElement(*root, languages, characters, false);
    }
    return std::vector<char32_t>(characters.begin(), characters.end());
}

// Renders every available character into a one-row RGBA strip encoded as PNG, and writes a
// description whose lists run in strip order. Characters that the font lacks go to Missing and are
// left out of both.
GeneratedFont RenderFont(const std::string& fontFile, int pixelSize, const std::vector<char32_t>& characters,
                         std::uint32_t colour) {
    Face face;
    if (FT_Init_FreeType(&face.library) != 0) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(face.library, fontFile.c_str(), 0, &face.face) != 0)
        throw std::runtime_error("cannot open font " + fontFile);
    if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error("cannot size font " + fontFile);
    // Size metrics are 26.6 fixed point. Adding 63 before the shift rounds the ascender up. The
    // descender is negative, so ascender - descender is the full line height.
    const int ascender = static_cast<int>((face.face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>(face.face->size->metrics.descender >> 6);

    GeneratedFont result;
    std::vector<Glyph> glyphs;
    // Top starts at the ascender line and bottom at the descender line. Glyphs reaching beyond
    // either line widen the box.
    int top = 0, bottom = ascender - descender;
    for (char32_t c : characters) {
        // Glyph index 0 means the font has no glyph for this character.
        if (FT_Get_Char_Index(face.face, c) == 0) {
            result.Missing.push_back(c);
            continue;
        }
        if (FT_Load_Char(face.face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            throw std::runtime_error("cannot render a glyph of " + fontFile);
        const FT_GlyphSlot slot = face.face->glyph;
        Glyph glyph;
        glyph.Character = c;
        // Adding 32, half of 64, rounds the advance to the nearest pixel.
        glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.Left = slot->bitmap_left;
        // Measured downward from the ascender line. The value is negative for a glyph that rises
        // above it, such as an accented capital.
        glyph.Top = ascender - slot->bitmap_top;
        glyph.Width = static_cast<int>(slot->bitmap.width);
        glyph.Height = static_cast<int>(slot->bitmap.rows);
        for (int y = 0; y < glyph.Height; ++y) {
            // Pitch may be wider than the bitmap, so each row is copied separately and the glyph
            // is stored packed.
            const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
            glyph.Coverage.insert(glyph.Coverage.end(), row, row + glyph.Width);
        }
        // Empty glyphs such as the space have no pixels and must not stretch the box.
        if (glyph.Height > 0) {
            top = std::min(top, glyph.Top);
            bottom = std::max(bottom, glyph.Top + glyph.Height);
        }
        glyphs.push_back(std::move(glyph));
    }
    // Accents above the ascender move every glyph down together.
    const int shift = -top;
    // If top is -3 and bottom is 20, every glyph moves down by 3 and the strip is 23 rows high.
    const int height = bottom - top;
    int width = 0;
    for (Glyph& glyph : glyphs) {
        glyph.Top += shift;
        glyph.X = width;
        // One empty column after each glyph keeps neighbours from touching.
        width += glyph.Width + 1;
    }
    // Keeps the PNG at least one pixel wide when no glyph was rendered.
    width = std::max(width, 1);

    // Four bytes per pixel; the background starts fully transparent.
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (const Glyph& glyph : glyphs) {
        for (int y = 0; y < glyph.Height; ++y)
            for (int x = 0; x < glyph.Width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(glyph.Top + y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(glyph.X + x)) *
                                       4;
                // Every glyph pixel takes the one colour given as 0xRRGGBB, and the coverage
                // becomes the alpha.
                strip[at] = static_cast<std::uint8_t>(colour >> 16);
                strip[at + 1] = static_cast<std::uint8_t>(colour >> 8);
                strip[at + 2] = static_cast<std::uint8_t>(colour);
                strip[at + 3] = glyph.Coverage[static_cast<std::size_t>(y * glyph.Width + x)];
            }
    }
    // The encoder hands over the PNG in chunks, and each chunk is appended to result.Png.
    auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
        out.insert(out.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    // The row stride is width * 4 bytes.
    if (!stbi_write_png_to_func(append, &result.Png, width, height, 4, strip.data(), width * 4))
        throw std::runtime_error("cannot encode the glyph strip");

    std::ostringstream text;
    // The four lists run in parallel: entry i of each belongs to the i-th glyph in the strip.
    text << "Define CharList (";
    for (const Glyph& glyph : glyphs) text << ' ' << Quoted(glyph.Character);
    text << " )\nDefine WidthList (";
    for (std::size_t i = 0; i < glyphs.size(); ++i) text << (i ? ", " : " ") << glyphs[i].Advance;
    text << " )\nDefine RectList (";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // Empty glyphs keep a zero-sized box at their place in the strip.
        const int y = g.Height > 0 ? g.Top : 0;
        text << (i ? ", " : " ") << '(' << g.X << ", " << y << ", " << g.Width << ", " << g.Height << ')';
    }
    text << " )\nDefine OffsetList (";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // Left bearing and shifted top place the box relative to the pen; empty glyphs get a top
        // of 0, as in RectList.
        text << (i ? ", " : " ") << '(' << g.Left << ", " << (g.Height > 0 ? g.Top : 0) << ')';
    }
    text << " )\n";
    result.Description = text.str();
    return result;
}

} // namespace fontgen
