// Fuzz target "levels": the levels file, every level's description and its to-do scripts.
#include <cstdint>
#include <vector>

#include "FuzzWorld.h"
#include "core/Exception.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/TodoTask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.WriteDataFile("xml/levels.xml", AsText(data, size));
    // The framework and the other files stay; only the descriptions and this file go.
    FuzzWorld::Drop<CityCore::LevelDescriptionsFactory>();
    world.ReloadFile("xml/levels.xml");
    try {
        CityCore::LevelDescriptionLoader& levels = CityCore::LevelDescriptionsFactory::Instance().GetLoader();
        int seen = 0;
        for (int n = levels.GetFirstLevelIndex(); n != 0; n = levels.GetNextLevelIndex(n)) {
            if (++seen > static_cast<int>(levels.GetLevels().size())) Fail("the level sequence runs in a circle");
            vux::RefCounterPtr<CityCore::LevelDescription> level = levels.FindLevel(n);
            levels.FindLevelOfYear(levels.GetDecadeStartYear(1));
            std::vector<vux::RefCounterPtr<CityCore::TodoTask>> tasks;
            try {
                CityCore::ParseLevelTodoTasks(level->TodoList, tasks);
            } catch (const vux::Exception&) {
            }
        }
        levels.GetDecadeStartYear(1);
    } catch (const vux::Exception&) {
    }
    return 0;
}
