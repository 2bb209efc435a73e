// Fuzz target "buildings": the building descriptions, the lookups that follow them, and what a level start builds on
// them (the building office's offer and the decade buildings with their parts).
#include <cstdint>

#include "FuzzWorld.h"
#include "LevelStart.h"
#include "core/Exception.h"
#include "model/content/BuildingInfoFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.WriteDataFile("xml/buildings_info.xml", AsText(data, size));
    // The framework and the other files stay; only the building types and this file go.
    FuzzWorld::Drop<CityCore::BuildingInfoFactory>();
    world.ReloadFile("xml/buildings_info.xml");
    try {
        CityCore::BuildingInfoFactory& factory = CityCore::BuildingInfoFactory::Instance();
        for (const auto& info : factory.GetAll()) {
            // Upgrade chains are followed as far as there are types: a cycle must end.
            vux::RefCounterPtr<CityCore::BuildingInfo> next = info;
            for (std::size_t step = 0; next && step <= factory.GetAll().size(); ++step) {
                vux::RefCounterPtr<CityCore::BuildingInfo> after;
                next->GetUpgradeInfo(after);
                next = after;
            }
            info->GetDisplayName();
            vux::RefCounterPtr<CityCore::BuildingInfo> found;
            factory.FindInfo(info->InternalName, found);
        }
        RunLevelStart();
    } catch (const vux::Exception&) {
    }
    return 0;
}
