// Fuzz target "texts": the project's and the levels' text tables, every text looked up and formatted.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "core/TextResources.h"
#include "core/TextTable.h"

namespace {

void LookUpAll(const std::wstring& area) {
    const vux::TextTable& table = vux::ResourceLoader::Instance().GetTextResources().GetTable(area);
    for (const auto& [id, text] : table) {
        bool found = false;
        if (vux::GetAreaText(area, id, &found) != text || !found)
            bayvane::fuzz::Fail("a text of the table is not found by its id");
    }
}

} // namespace

// The same bytes stand for both files: "xml/text_project.xml" and "xml/text_levels.xml".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.WriteDataFile("xml/text_project.xml", AsText(data, size));
    world.WriteDataFile("xml/text_levels.xml", AsText(data, size));
    // The framework's texts and every parsed settings file stay for the whole run; only these two tables are built.
    vux::TextResources& texts = vux::ResourceLoader::Instance().GetTextResources();
    try {
        LookUpAll(L"project");
    } catch (const vux::Exception&) {
    }
    try {
        LookUpAll(L"levels");
        vux::GetProjectText(L"Screens/City/Money");
        vux::FormatMoney(-1234567, true);
    } catch (const vux::Exception&) {
    }
    // The input's tables go now, not in the next input: libFuzzer runs an input
    // again (and looks for leaks) when it allocated more than it freed.
    texts.Forget(L"project");
    texts.Forget(L"levels");
    return 0;
}
