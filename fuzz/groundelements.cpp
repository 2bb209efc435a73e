// Fuzz target "groundelements": the ground element types and elements, a small ground map built on them, and what a
// level start builds on them (the building office and the decade buildings on their sites).
#include <cstdint>
#include <vector>

#include "FuzzWorld.h"
#include "LevelStart.h"
#include "core/Exception.h"
#include "model/map/GroundElement.h"
#include "model/map/GroundElementFactory.h"
#include "model/map/GroundMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    // A map of 40 tiles of the product's first map names the elements.
    static const bool mapWritten = [&world] {
        world.WriteDataFile("xml/maps/Fuzz.xml", ReadFuzzFile("corpus/groundmap/varno-40.xml"));
        return true;
    }();
    (void)mapWritten;
    world.WriteDataFile("xml/ground_elements.xml", AsText(data, size));
    // The framework and the map stay; the element types are read afresh.
    FuzzWorld::Drop<CityCore::GroundElementFactory>();
    world.ReloadFile("xml/ground_elements.xml");
    try {
        CityCore::GroundElementFactory& factory = CityCore::GroundElementFactory::Instance();
        for (const auto& type : factory.GetTypes()) {
            for (const auto& element : type->elements) {
                if (element->type.Get() != type.Get()) Fail("an element does not belong to the type that lists it");
                vux::RefCounterPtr<CityCore::GroundElement> found;
                if (!factory.FindElement(element->name, found) || !found)
                    Fail("a listed element cannot be found by its name");
                element->GetSource();
            }
        }
        vux::RefCounterPtr<CityCore::GroundMap> map;
        CityCore::LoadGroundMap(L"Fuzz", map);
        RunLevelStart();
    } catch (const vux::Exception&) {
    }
    return 0;
}
