// contentgen OUTPUT_DIR: writes the generated files of the default data
// directory below OUTPUT_DIR ("contentgen data" refreshes the committed copy).
// --map prints the Varno layout of every decade instead.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Catalogue.h"
#include "MapLayout.h"
#include "Progression.h"
#include "Texts.h"

namespace {

bool Write(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "contentgen: cannot write " << file.string() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: contentgen OUTPUT_DIR | --map\n";
        return 2;
    }
    const std::string arg = argv[1];
    if (arg == "--map") {
        for (int d = 1; d <= contentgen::kDecadeCount; ++d)
            std::cout << "decade " << d << "\n" << contentgen::VarnoAsText(d) << "\n";
        return 0;
    }
    const std::filesystem::path xml = std::filesystem::path(arg) / "xml";
    try {
        bool ok = Write(xml / "buildings_info.xml", contentgen::BuildingsInfoXml());
        ok = Write(xml / "levels.xml", contentgen::LevelsXml()) && ok;
        ok = Write(xml / "text_levels.xml", contentgen::TextLevelsXml()) && ok;
        ok = Write(xml / "text_project.xml", contentgen::TextProjectXml()) && ok;
        ok = Write(xml / "ground_elements.xml", contentgen::GroundElementsXml()) && ok;
        ok = Write(xml / "maps" / (std::string(contentgen::kDefaultMapName) + ".xml"), contentgen::VarnoMapXml()) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        // A rule that no longer holds for the tables: nothing more is written.
        std::cerr << "contentgen: " << error.what() << "\n";
        return 1;
    }
}
