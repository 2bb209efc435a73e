// Fuzz target "resourceloader": the file beside the program naming the data folder, and the data's version file.
#include <cstdint>
#include <string_view>

#include "FuzzWorld.h"
#include "core/Exception.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"

// The input is "Bayvane.ResourceLoader.xml", then after the first zero byte
// "res_version.txt" of the data folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    const std::string_view input = AsText(data, size);
    const std::size_t split = input.find('\0');
    static const std::string configuration = [&world] {
        return ReadWholeFile(world.DataDir().parent_path() / "bin" / "Bayvane.ResourceLoader.xml");
    }();
    world.WriteProgramFile("Bayvane.ResourceLoader.xml", input.substr(0, split));
    world.WriteDataFile("res_version.txt",
                        split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    // A new loader resolves its data folder again.
    FuzzWorld::Drop<vux::ResourceLoader>();
    try {
        vux::ResourceLoader& loader = vux::ResourceLoader::Instance();
        loader.GetDataDirectory();
        loader.GetDataSource().GetResourceVersion();
    } catch (const vux::Exception&) {
    }
    world.WriteProgramFile("Bayvane.ResourceLoader.xml", configuration);
    FuzzWorld::Drop<vux::ResourceLoader>();
    return 0;
}
