// Fuzz target "groundmap": a ground map file and the decade views built from it.
#include <cstdint>
#include <vector>

#include "FuzzWorld.h"
#include "core/Exception.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundMap.h"
#include "model/map/GroundTile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.WriteDataFile("xml/maps/Varno.xml", AsText(data, size));
    // The framework, the ground elements and the other files stay; only this file goes.
    world.ReloadFile("xml/maps/Varno.xml");
    try {
        vux::RefCounterPtr<CityCore::GroundMap> map;
        CityCore::LoadGroundMap(L"Varno", map);
        for (int d = 1; d <= map->GetDecadeCount() && d <= 16; ++d) {
            std::vector<vux::RefCounterPtr<CityCore::GroundTile>> tiles;
            map->GetDecadeView(d)->CollectVisibleTiles(tiles);
        }
    } catch (const vux::Exception&) {
    }
    return 0;
}
