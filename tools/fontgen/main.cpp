// fontgen: writes the bitmap fonts of a data directory from a free font package.
//
//   fontgen <data directory> [<output directory>]
//
// Reads the font list beside this source (built in as FONTGEN_LIST), the
// languages and texts of the data directory, and the fonts of
// fonts-dejavu-core; writes gfx/project/fonts/<name>.txt and _<name>.png
// below the output directory (the data directory when none is given), or, for
// a name with folders, gfx/<folders>/<file>.txt and _<file>.png.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "FontGen.h"

#ifndef FONTGEN_LIST
#define FONTGEN_LIST "fonts.txt"
#endif
#ifndef FONTGEN_FONT_DIR
#define FONTGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

void Write(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fontgen <data directory> [<output directory>]\n");
        return 2;
    }
    try {
        const std::string data = argv[1];
        const std::filesystem::path gfx = std::filesystem::path(argc == 3 ? argv[2] : argv[1]) / "gfx";
        const auto characters = fontgen::CollectCharacters(data);
        for (const fontgen::FontEntry& entry : fontgen::ReadFontList(FONTGEN_LIST)) {
            const auto font = fontgen::RenderFont(std::string(FONTGEN_FONT_DIR) + "/" + entry.File, entry.PixelSize,
                                                  characters, entry.Colour);
            for (char32_t missing : font.Missing)
                std::fprintf(stderr, "fontgen: %s has no glyph for U+%04X\n", entry.Name.c_str(),
                             static_cast<unsigned>(missing));
            // A plain name is a project font; a name with folders lies below gfx/ as it says.
            const std::filesystem::path name(entry.Name);
            const std::filesystem::path out =
                name.has_parent_path() ? gfx / name.parent_path() : gfx / "project" / "fonts";
            const std::string file = name.filename().string();
            std::filesystem::create_directories(out);
            Write(out / (file + ".txt"), font.Description.data(), font.Description.size());
            Write(out / ("_" + file + ".png"), font.Png.data(), font.Png.size());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fontgen: %s\n", error.what());
        return 1;
    }
}
