// Fuzz target "players": the players list. Whatever is read must survive a save
// and a restart unchanged: the same players, names and active player.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Player.h"
#include "core/PlayerManager.h"

namespace {

std::vector<std::wstring> Snapshot(vux::PlayerManager& manager) {
    std::vector<std::wstring> players;
    for (const auto& player : manager.GetPlayers())
        players.push_back(vux::GuidToString(player->GetId()) + L" " + player->GetName());
    players.push_back(L"active " + vux::GuidToString(manager.GetActivePlayer()->GetId()));
    return players;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.ClearUserData();
    world.WriteUserFile("PlayerManager.xml", AsText(data, size));
    // The framework stays; the players list is read afresh by a new manager.
    FuzzWorld::Drop<vux::PlayerManager>();
    try {
        // A damaged list is set aside; the game starts with what it could read.
        vux::PlayerManager& manager = vux::PlayerManager::Instance();
        const std::vector<std::wstring> first = Snapshot(manager);
        manager.Save();
        FuzzWorld::Drop<vux::PlayerManager>();
        if (Snapshot(vux::PlayerManager::Instance()) != first)
            Fail("the players list changed over a save and a restart");
    } catch (const vux::Exception&) {
        // Saving may fail (a name the file system refuses is not among them).
        Fail("the players list could not be read or saved");
    }
    return 0;
}
