// Fuzz target "players": the players list and the player folders beside it. Whatever is read must survive a save
// and a restart unchanged (the same players, names and active player), and no damage, a lost list included, may
// drop a player whose folder holds saved states.
//
// The input is the list's text. What follows its first NUL byte, when there is one, shapes the rest of the per-user
// folder: the first byte's bit 0 leaves the list out (a list lost), bit 1 keeps the text as the damaged copy set
// aside beside it instead; each further byte gives one of three player folders its files: bit 0 a name file, bit 1
// that file cut short, bit 2 a saved game, bit 3 a decade's saved state. A folder without its byte is as a player
// meets them: the first written before name files existed, the second whole, the third with a damaged name file.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzWorld.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Player.h"
#include "core/PlayerManager.h"

namespace {

struct FolderPlayer {
    const char* id;
    const char* name;
};

// The ids of the seeds' players, so that a list can name the folders.
constexpr FolderPlayer kFolders[] = {
    {"6B29FC40-CA47-1067-B31D-00DD010662DA", "Anna"},
    {"0F8FAD5B-D9CB-469F-A165-70867728950E", "Bj\xC3\xB6rn Ek"},
    {"C1D2E3F4-0000-4000-8000-00000000000C", "Cleo"},
};

enum FolderFiles : std::uint8_t { kNameFile = 1, kNameFileCut = 2, kSavedGame = 4, kDecadeState = 8 };
enum ListPlace : std::uint8_t { kListLost = 1, kListSetAside = 2 };

constexpr std::uint8_t kPlayerMet[] = {kSavedGame, kNameFile | kDecadeState, kNameFile | kNameFileCut | kSavedGame};

std::vector<std::wstring> Snapshot(vux::PlayerManager& manager) {
    std::vector<std::wstring> players;
    for (const auto& player : manager.GetPlayers())
        players.push_back(vux::GuidToString(player->GetId()) + L" " + player->GetName());
    players.push_back(L"active " + vux::GuidToString(manager.GetActivePlayer()->GetId()));
    return players;
}

// Writes the per-user folder the input describes; returns the ids of the folders holding saved states.
std::set<std::wstring> WriteUserFolder(std::string_view input) {
    using bayvane::fuzz::FuzzWorld;
    FuzzWorld& world = FuzzWorld::Instance();
    const std::size_t end = input.find('\0');
    const std::string_view list = input.substr(0, end);
    std::string_view layout = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const std::uint8_t place = layout.empty() ? 0 : static_cast<std::uint8_t>(layout[0]);
    if (!layout.empty()) layout.remove_prefix(1);

    std::set<std::wstring> holding;
    for (std::size_t i = 0; i < std::size(kFolders); ++i) {
        const std::uint8_t files = i < layout.size() ? static_cast<std::uint8_t>(layout[i]) : kPlayerMet[i];
        const std::string folder = kFolders[i].id;
        if (files & kNameFile) {
            const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Player><Id>" + folder +
                                     "</Id><Name>" + kFolders[i].name + "</Name></Player>\n";
            world.WriteUserFile(folder + "/Player.xml",
                                (files & kNameFileCut) ? text.substr(0, text.size() / 2) : text);
        }
        if (files & kSavedGame) world.WriteUserFile(folder + "/game.dat", "<game />");
        if (files & kDecadeState) world.WriteUserFile(folder + "/decade_1.dat", "<decade_1 />");
        if (files & (kSavedGame | kDecadeState)) holding.insert(vux::Utf8ToWide(folder));
    }
    if (place & kListSetAside)
        world.WriteUserFile("PlayerManager.xml.bad", list);
    else if (!(place & kListLost))
        world.WriteUserFile("PlayerManager.xml", list);
    return holding;
}

void CheckEveryFolderListed(vux::PlayerManager& manager, const std::set<std::wstring>& holding) {
    std::set<std::wstring> listed;
    for (const auto& player : manager.GetPlayers()) listed.insert(vux::GuidToString(player->GetId()));
    for (const std::wstring& id : holding)
        if (!listed.count(id)) bayvane::fuzz::Fail("a player folder holding saved states is not listed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld& world = FuzzWorld::Instance();
    world.ClearUserData();
    const std::set<std::wstring> holding = WriteUserFolder(AsText(data, size));
    // The framework stays; the players list is read afresh by a new manager.
    FuzzWorld::Drop<vux::PlayerManager>();
    try {
        // A damaged list is set aside; the game starts with what it could read.
        vux::PlayerManager& manager = vux::PlayerManager::Instance();
        CheckEveryFolderListed(manager, holding);
        const std::vector<std::wstring> first = Snapshot(manager);
        manager.Save();
        FuzzWorld::Drop<vux::PlayerManager>();
        if (Snapshot(vux::PlayerManager::Instance()) != first)
            Fail("the players list changed over a save and a restart");
        // The list lost after all that (a kill or a full disk at the wrong time): still nobody is dropped.
        std::filesystem::remove(world.UserDataDir() / "PlayerManager.xml");
        FuzzWorld::Drop<vux::PlayerManager>();
        CheckEveryFolderListed(vux::PlayerManager::Instance(), holding);
    } catch (const vux::Exception&) {
        // Saving may fail (a name the file system refuses is not among them).
        Fail("the players list could not be read or saved");
    }
    return 0;
}
