// The fixture that copies the product's own data/xml over the model fixture's small data
#include "model/testing/DefaultContentFixture.h"

#include <fstream>
#include <sstream>

namespace CityCore::test {

void DefaultContentFixture::SetUp() {
    ModelTest::SetUp();
    InstallDefaultContent();
}

void DefaultContentFixture::ResetToDefaultContent() {
    ResetWorld();
    InstallDefaultContent();
}

std::filesystem::path DefaultContentFixture::SourceDataDir() { return std::filesystem::path(BAYVANE_SOURCE_DATA_DIR); }

std::string DefaultContentFixture::ReadSourceFile(const std::string& relative) {
    std::ifstream in(SourceDataDir() / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void DefaultContentFixture::InstallDefaultContent() {
    // The fixture's own map would otherwise sit beside Varno; nothing asks for it.
    RemoveDataFile("xml/maps/Test.xml");
    const std::filesystem::path root = SourceDataDir() / "xml";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = "xml/" + entry.path().lexically_relative(root).generic_string();
        WriteDataFile(relative, ReadSourceFile(relative));
    }
}

} // namespace CityCore::test
