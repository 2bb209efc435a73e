// Fuzz target "playerdata": one file of a player's data (compressed or plain XML) read and saved again.
#include <cstdint>

#include "FuzzWorld.h"
#include "core/Exception.h"
#include "core/Guid.h"
#include "core/PlayerData.h"
#include "core/XmlNode.h"

// Loads the input as a player's "game" data, saves it back, and requires the saved copy to load
// again; a refusal at the first load or at the save is a clean refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    const vux::Guid player{};
    // The input goes into the folder named for `player`, matching the player and name that the
    // loads and the save below are given.
    world.WriteUserFile("00000000-0000-0000-0000-000000000000/game.dat", AsText(data, size));
    try {
        vux::RefCounterPtr<vux::XmlNode> root;
        vux::LoadPlayerData(player, L"game", root);
        vux::SavePlayerData(player, L"game", root);
        vux::RefCounterPtr<vux::XmlNode> again;
        // Only this reload must succeed: it reads what the save just wrote.
        try {
            vux::LoadPlayerData(player, L"game", again);
        } catch (const vux::Exception&) {
            Fail("player data that was read and saved cannot be read again");
        }
    } catch (const vux::Exception&) {
    }
    return 0;
}
