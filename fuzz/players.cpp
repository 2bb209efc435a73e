// Fuzz target "players": the players list and the player folders beside it. Whatever is read must survive a save
// and a restart unchanged (the same players, names and active player), and no damage, a lost list included, may
// drop a player whose folder holds saved states. A block of zeros in the list may cost names, but never names a
// player with a name that another player has in the list without the zeros.
//
// The input is the list's text. What follows its first NUL byte, when there is one, shapes the rest of the per-user
// folder: the first byte's bit 0 leaves the list out (a list lost), bit 1 keeps the text as the damaged copy set
// aside beside it instead, bit 2 zeroes a block of the list's text, whose start (in steps of 4 bytes) and length
// less one are the next two bytes; each further byte gives one of three player folders its files: bit 0 a name file,
// bit 1 that file cut short, bit 2 a saved game, bit 3 a decade's saved state. A folder without its byte is as a
// player meets them: the first written before name files existed, the second whole, the third with a damaged name
// file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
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
enum ListPlace : std::uint8_t { kListLost = 1, kListSetAside = 2, kListZeroed = 4 };

constexpr std::uint8_t kPlayerMet[] = {kSavedGame, kNameFile | kDecadeState, kNameFile | kNameFileCut | kSavedGame};

std::vector<std::wstring> Snapshot(vux::PlayerManager& manager) {
    std::vector<std::wstring> players;
    for (const auto& player : manager.GetPlayers())
        players.push_back(vux::GuidToString(player->GetId()) + L" " + player->GetName());
    players.push_back(L"active " + vux::GuidToString(manager.GetActivePlayer()->GetId()));
    return players;
}

// The per-user folder an input describes.
struct UserFolder {
    std::string list;
    // The list as it was before its block of zeros; empty when it has none.
    std::string unzeroed;
    std::uint8_t place = 0;
    std::string_view folders;
};

UserFolder ReadInput(std::string_view input) {
    UserFolder user;
    const std::size_t end = input.find('\0');
    user.list = std::string(input.substr(0, end));
    std::string_view layout = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    user.place = layout.empty() ? 0 : static_cast<std::uint8_t>(layout[0]);
    if (!layout.empty()) layout.remove_prefix(1);
    if ((user.place & kListZeroed) && layout.size() >= 2) {
        const std::size_t start = std::min<std::size_t>(4u * static_cast<std::uint8_t>(layout[0]), user.list.size());
        const std::size_t length =
            std::min<std::size_t>(1u + static_cast<std::uint8_t>(layout[1]), user.list.size() - start);
        user.unzeroed = user.list;
        std::fill_n(user.list.begin() + static_cast<std::ptrdiff_t>(start), length, '\0');
        layout.remove_prefix(2);
    }
    user.folders = layout;
    return user;
}

// Writes the per-user folder, with the given list text; returns the ids of the folders holding saved states.
std::set<std::wstring> WriteUserFolder(const UserFolder& user, std::string_view list) {
    using bayvane::fuzz::FuzzWorld;
    FuzzWorld& world = FuzzWorld::Instance();
    world.ClearUserData();
    const std::uint8_t place = user.place;
    const std::string_view layout = user.folders;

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

// The name a folder's own name file gives its player; empty when the input gives that folder no whole one.
std::wstring FolderName(const UserFolder& user, const std::wstring& id) {
    for (std::size_t i = 0; i < std::size(kFolders); ++i) {
        const std::uint8_t files = i < user.folders.size() ? static_cast<std::uint8_t>(user.folders[i]) : kPlayerMet[i];
        if (vux::Utf8ToWide(kFolders[i].id) == id && (files & kNameFile) && !(files & kNameFileCut))
            return vux::Utf8ToWide(kFolders[i].name);
    }
    return std::wstring();
}

// Each player's own name by id; players with a stand-in name are left out.
std::map<std::wstring, std::wstring> OwnNames(vux::PlayerManager& manager) {
    std::map<std::wstring, std::wstring> names;
    for (const auto& player : manager.GetPlayers())
        if (!player->HasStandInName()) names[vux::GuidToString(player->GetId())] = player->GetName();
    return names;
}

// A name as the list gives it: a name taken twice is told apart by " (2)" and so on, in any letter case.
std::wstring GivenName(const std::wstring& name) {
    std::wstring given = vux::ToLowerWide(name);
    const std::size_t open = given.rfind(L" (");
    if (open != std::wstring::npos && given.back() == L')' && given.size() > open + 3 &&
        given.find_first_not_of(L"0123456789", open + 2) == given.size() - 1)
        given.erase(open);
    return given;
}

// A player of the zeroed list may be named as the list without the zeros names her, as her folder does, or by a
// stand-in; a name that the list without the zeros gives another player is never hers.
void CheckNoNameOfAnother(const UserFolder& user, const std::map<std::wstring, std::wstring>& unzeroed,
                          vux::PlayerManager& manager) {
    for (const auto& [id, name] : OwnNames(manager)) {
        const std::wstring given = GivenName(name);
        const auto own = unzeroed.find(id);
        if ((own != unzeroed.end() && GivenName(own->second) == given) || GivenName(FolderName(user, id)) == given)
            continue;
        for (const auto& [otherId, otherName] : unzeroed)
            if (otherId != id && GivenName(otherName) == given)
                bayvane::fuzz::Fail("a player is named with another player's name");
    }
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
    const UserFolder user = ReadInput(AsText(data, size));
    try {
        // The names the list has without its block of zeros, read in a folder of their own.
        std::map<std::wstring, std::wstring> unzeroed;
        if (!user.unzeroed.empty()) {
            WriteUserFolder(user, user.unzeroed);
            FuzzWorld::Drop<vux::PlayerManager>();
            unzeroed = OwnNames(vux::PlayerManager::Instance());
        }
        const std::set<std::wstring> holding = WriteUserFolder(user, user.list);
        // The framework stays; the players list is read afresh by a new manager.
        FuzzWorld::Drop<vux::PlayerManager>();
        // A damaged list is set aside; the game starts with what it could read.
        vux::PlayerManager& manager = vux::PlayerManager::Instance();
        CheckEveryFolderListed(manager, holding);
        if (!user.unzeroed.empty()) CheckNoNameOfAnother(user, unzeroed, manager);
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
