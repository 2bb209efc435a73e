// Fuzz target "soundproject": a sound project document read into its patches and their properties.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "base/PropertySchema.h"
#include "files/cKestProject.h"
#include "files/cMemoryReader.h"
#include "files/cXmlProjectReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    static const bool registered = [] {
        Kest::RegisterPropertySchema();
        return true;
    }();
    (void)registered;
    Kest::cMemoryReader reader{std::string(AsText(data, size))};
    reader.Open();
    Kest::cKestProject project;
    std::string error;
    Kest::ReadProject(reader, project, &error);
    project.GetLoadPriority();
    return 0;
}
