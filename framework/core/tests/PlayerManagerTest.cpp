// Tests of the player manager: creating, finding, activating, removing, damaged lists, saves, moves
#include "core/Conversions.h"
#include "core/DamagedFileKeeper.h"
#include "core/Exception.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"

#include "../testing/LogRecorder.h"
#include "../testing/ScopedFileSizeLimit.h"
#include "../testing/UserDataSandbox.h"
#include "testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vux {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

const char kAnnaId[] = "0A1B2C3D-0000-4000-8000-000000000001";
const char kBenId[] = "0A1B2C3D-0000-4000-8000-000000000002";
const char kZeroId[] = "00000000-0000-0000-0000-000000000000";

class RecordingSink : public PlayerManagerEventSink {
public:
    explicit RecordingSink(PlayerManager& manager) : m_manager(manager) { m_manager.AddEventSink(this); }
    ~RecordingSink() override { m_manager.RemoveEventSink(this); }

    void PlayerListReloaded() override { events.push_back("reloaded"); }
    void ActivePlayerChanged(RefCounterPtr<Player> player, RefCounterPtr<Player> previous) override {
        events.push_back("active " + WideToUtf8(player->GetName()) + " from " + WideToUtf8(previous->GetName()));
    }
    void PlayerCreated(RefCounterPtr<Player> player) override {
        events.push_back("created " + WideToUtf8(player->GetName()));
    }
    void PlayerRemoved(RefCounterPtr<Player> player) override {
        events.push_back("removed " + WideToUtf8(player->GetName()) + " folder " +
                         (fs::exists(WideToUtf8(GetPlayerFolder(*player))) ? "kept" : "gone"));
    }

    std::vector<std::string> events;

private:
    PlayerManager& m_manager;
};

std::string PlayersFile(const std::string& players, const std::string& active) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<PlayerManager>\n<Players>\n" + players +
           "</Players>\n<ActivePlayer>" + active + "</ActivePlayer>\n</PlayerManager>\n";
}

std::string Entry(const std::string& id, const std::string& name) {
    return "<Player><Id>" + id + "</Id><Name>" + name + "</Name></Player>\n";
}

// A player folder's own file naming its player.
std::string NameFile(const std::string& id, const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Player><Id>" + id + "</Id><Name>" + name +
           "</Name></Player>\n";
}

std::vector<std::string> Names(const PlayerManager& manager) {
    std::vector<std::string> names;
    for (const auto& player : manager.GetPlayers()) names.push_back(WideToUtf8(player->GetName()));
    return names;
}

// A players list's entries and active player, and the names and the active player it loads as.
struct ListCase {
    const char* what;
    std::string players;
    std::string active;
    std::vector<std::string> names;
    std::string activeName;
};

class PlayerManagerTest : public ::testing::Test {
protected:
    fs::path ManagerFile() const { return m_sandbox.GetUserData() / "PlayerManager.xml"; }

    test::UserDataSandbox m_sandbox;
};

TEST_F(PlayerManagerTest, FreshInstallHasDefaultPlayerAndWritesNothing) {
    test::LogRecorder log;
    PlayerManager& manager = PlayerManager::Instance();
    EXPECT_TRUE(manager.GetPlayers().empty());
    ASSERT_TRUE(manager.GetActivePlayer());
    EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer());
    EXPECT_TRUE(manager.GetActivePlayer()->IsDefault());
    EXPECT_EQ(manager.GetActivePlayer()->GetName(), L"Default");
    EXPECT_FALSE(manager.IsCompressionEnabled());
    EXPECT_TRUE(log.Contains(std::string("Active player: Default Id: ") + kZeroId));
    EXPECT_FALSE(fs::exists(m_sandbox.GetUserData()));
}

TEST_F(PlayerManagerTest, CreateRejectsDuplicateNamesInAnyCase) {
    PlayerManager& manager = PlayerManager::Instance();
    RecordingSink sink(manager);
    RefCounterPtr<Player> anna;
    manager.CreatePlayer(L"Anna", anna);
    ASSERT_TRUE(anna);
    EXPECT_FALSE(anna->IsDefault());

    for (const wchar_t* name : {L"ANNA", L"default", L"DeFaUlT"}) {
        SCOPED_TRACE(WideToUtf8(name));
        RefCounterPtr<Player> duplicate;
        try {
            manager.CreatePlayer(name, duplicate);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetMessage(), std::wstring(L"Error creating new player. Player with specified name "
                                                   L"already exist. Name = \"") +
                                          name + L"\".");
        }
        EXPECT_FALSE(duplicate);
    }
    EXPECT_EQ(Names(manager), std::vector<std::string>{"Anna"});
    EXPECT_EQ(sink.events, std::vector<std::string>{"created Anna"});

    // The new player is listed and the default player is still active.
    const std::string saved = ReadFileBytes(ManagerFile());
    EXPECT_NE(saved.find("<Name>Anna</Name>"), std::string::npos);
    EXPECT_NE(saved.find("<Id>" + WideToUtf8(GuidToString(anna->GetId())) + "</Id>"), std::string::npos);
    EXPECT_NE(saved.find(std::string("<ActivePlayer>") + kZeroId + "</ActivePlayer>"), std::string::npos);
    EXPECT_FALSE(fs::exists(ManagerFile().string() + ".tmp"));
}

TEST_F(PlayerManagerTest, FindPlayerByIdOrName) {
    PlayerManager& manager = PlayerManager::Instance();
    RefCounterPtr<Player> anna;
    RefCounterPtr<Player> ben;
    manager.CreatePlayer(L"Anna", anna);
    manager.CreatePlayer(L"Ben", ben);

    RefCounterPtr<Player> found;
    EXPECT_FALSE(manager.FindPlayer(nullptr, nullptr, found));
    EXPECT_FALSE(manager.FindPlayerByName(L"", found));
    EXPECT_TRUE(manager.FindPlayerByName(L"bEN", found));
    EXPECT_EQ(found, ben);
    EXPECT_TRUE(manager.FindPlayerByName(L"DEFAULT", found));
    EXPECT_EQ(found, manager.GetDefaultPlayer());
    const Guid annaId = anna->GetId();
    const std::wstring unknown = L"Nobody";
    EXPECT_TRUE(manager.FindPlayer(&annaId, &unknown, found));
    EXPECT_EQ(found, anna);
    EXPECT_FALSE(manager.FindPlayer(nullptr, &unknown, found));
}

TEST_F(PlayerManagerTest, SettingTheActivePlayerAgainDoesNothing) {
    PlayerManager& manager = PlayerManager::Instance();
    RecordingSink sink(manager);
    RefCounterPtr<Player> anna;
    manager.CreatePlayer(L"Anna", anna);
    manager.SetActivePlayer(anna);
    EXPECT_EQ(manager.GetActivePlayer(), anna);
    EXPECT_NE(ReadFileBytes(ManagerFile()).find(WideToUtf8(GuidToString(anna->GetId())) + "</ActivePlayer>"),
              std::string::npos);

    fs::remove(ManagerFile());
    manager.SetActivePlayer(anna);
    EXPECT_FALSE(fs::exists(ManagerFile()));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"created Anna", "active Anna from Default"}));
}

TEST_F(PlayerManagerTest, RemovingTheActivePlayerSwitchesToDefaultFirst) {
    PlayerManager& manager = PlayerManager::Instance();
    RefCounterPtr<Player> anna;
    RefCounterPtr<Player> ben;
    manager.CreatePlayer(L"Anna", anna);
    manager.CreatePlayer(L"Ben", ben);
    manager.SetActivePlayer(anna);
    WriteFileBytes(WideToUtf8(GetPlayerDataPath(*anna, L"game")), "<game />");

    RecordingSink sink(manager);
    manager.RemovePlayer(anna);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"active Default from Anna", "removed Anna folder gone"}));
    EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer());
    EXPECT_EQ(Names(manager), std::vector<std::string>{"Ben"});
    const std::string saved = ReadFileBytes(ManagerFile());
    EXPECT_EQ(saved.find("Anna"), std::string::npos);
    EXPECT_NE(saved.find("Ben"), std::string::npos);

    try {
        manager.RemovePlayer(manager.GetDefaultPlayer());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), L"Error removing player. Default player can not be removed.");
    }
}

TEST_F(PlayerManagerTest, LoadToleratesDamagedEntries) {
    const std::string anna = Entry(kAnnaId, "Anna");
    const ListCase cases[] = {
        {"active player listed", anna + Entry(kBenId, "Ben"), kBenId, {"Anna", "Ben"}, "Ben"},
        {"active player unknown", anna, kBenId, {"Anna"}, "Default"},
        {"active player unreadable", anna, "garbage", {"Anna"}, "Default"},
        {"duplicate id keeps the first", anna + Entry(kAnnaId, "Other"), kAnnaId, {"Anna"}, "Anna"},
        // No player is dropped: a taken or empty name gets a distinct one, the id (and folder) stays.
        {"duplicate name renamed", anna + Entry(kBenId, "ANNA"), kBenId, {"Anna", "ANNA (2)"}, "ANNA (2)"},
        {"name of the default player", Entry(kBenId, "default") + anna, kZeroId, {"default (2)", "Anna"}, "Default"},
        {"names equal once blanks fold",
         Entry(kAnnaId, "Anna ") + Entry(kBenId, " Anna"),
         kBenId,
         {"Anna", "Anna (2)"},
         "Anna (2)"},
        {"zero id skipped", Entry(kZeroId, "Zero") + anna, kAnnaId, {"Anna"}, "Anna"},
        {"missing id skipped", "<Player><Name>NoId</Name></Player>" + anna, kAnnaId, {"Anna"}, "Anna"},
        {"empty name", Entry(kBenId, "") + anna, kBenId, {"Player", "Anna"}, "Player"},
        {"blank name", Entry(kBenId, "   ") + anna, kBenId, {"Player", "Anna"}, "Player"},
        {"other elements ignored", "<Note>x</Note>" + anna, kAnnaId, {"Anna"}, "Anna"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.players.empty()) WriteFileBytes(ManagerFile(), PlayersFile(c.players, c.active));
        PlayerManager& manager = PlayerManager::Instance();
        manager.Load();
        EXPECT_EQ(Names(manager), c.names);
        EXPECT_EQ(WideToUtf8(manager.GetActivePlayer()->GetName()), c.activeName);
    }
}

TEST_F(PlayerManagerTest, SkippedEntryIsLogged) {
    WriteFileBytes(ManagerFile(), PlayersFile(Entry(kZeroId, "Zero") + Entry(kAnnaId, "Anna"), kAnnaId));
    test::LogRecorder log;
    PlayerManager& manager = PlayerManager::Instance();
    EXPECT_EQ(Names(manager), std::vector<std::string>{"Anna"});
    EXPECT_TRUE(log.Contains("Missing or invalid child: Id"));
    EXPECT_TRUE(log.Contains("Invalid player entry skipped"));
}

// A list that cannot be read is kept aside and made again from the players' folders: every player is listed
// again under its own id and name, and the made list is stored. Each damage is kept, the newest as ".bad".
TEST_F(PlayerManagerTest, ADamagedListIsRebuiltFromThePlayersFoldersAndKept) {
    PlayerManager& manager = PlayerManager::Instance();
    std::vector<RefCounterPtr<Player>> made(3);
    const std::wstring names[] = {L"Nora", L"ivo", L"\u00c5sa Berg"};
    for (std::size_t i = 0; i < 3; ++i) manager.CreatePlayer(names[i], made[i]);
    manager.SetActivePlayer(made[1]);
    const std::string good = ReadFileBytes(ManagerFile());

    const std::vector<std::string> damages = {
        good.substr(0, good.size() / 2),
        "",
        "<PlayerManager><Players>",
        std::string("\0\xff\xfe garbage", 12),
    };
    for (std::size_t round = 0; round < damages.size(); ++round) {
        SCOPED_TRACE(round);
        WriteFileBytes(ManagerFile(), damages[round]);
        test::LogRecorder log;
        manager.Load();
        EXPECT_EQ(Names(manager), (std::vector<std::string>{"ivo", "Nora", "\u00c5sa Berg"}));
        for (const auto& player : made) {
            RefCounterPtr<Player> found;
            ASSERT_TRUE(manager.FindPlayerByName(player->GetName(), found));
            EXPECT_EQ(found->GetId(), player->GetId());
        }
        EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer()) << "which one was active is not known";
        EXPECT_TRUE(log.Contains("PlayerManager.xml.bad"));
        EXPECT_TRUE(log.Contains("Players list rebuilt from the players' folders: 3 players."));

        // Every damaged list is kept, newest first, and the made list reads back as it was made.
        for (std::size_t older = 0; older <= round; ++older)
            EXPECT_EQ(ReadFileBytes(ManagerFile().string() + (older == 0 ? ".bad" : ".bad." + std::to_string(older))),
                      damages[round - older]);
        PlayerManager::Instance().Load();
        EXPECT_EQ(Names(manager), (std::vector<std::string>{"ivo", "Nora", "\u00c5sa Berg"}));
    }
}

// What the user data folder holds besides player folders is passed over; a player folder without a readable
// name keeps its player under a made-up name, the damaged name file aside.
TEST_F(PlayerManagerTest, RebuildingListsEveryPlayerFolderAndOnlyThose) {
    const fs::path data = m_sandbox.GetUserData();
    const char kCleoId[] = "0A1B2C3D-0000-4000-8000-000000000003";
    const char kDoraId[] = "0A1B2C3D-0000-4000-8000-000000000004";
    WriteFileBytes(data / kAnnaId / "Player.xml", NameFile(kAnnaId, " Anna "));
    WriteFileBytes(data / kBenId / "game.dat", "<game/>");                    // no name file
    WriteFileBytes(data / kCleoId / "Player.xml", "<Player><Name>Cl");        // damaged name file
    WriteFileBytes(data / kDoraId / "Player.xml", NameFile(kDoraId, "ANNA")); // a name taken
    WriteFileBytes(data / kZeroId / "Player.xml", NameFile(kZeroId, "Zero")); // the default player's
    WriteFileBytes(data / "0a1b2c3d-0000-4000-8000-000000000005" / "Player.xml", NameFile(kAnnaId, "Lower"));
    WriteFileBytes(data / "Notes" / "Player.xml", NameFile(kAnnaId, "Notes"));
    WriteFileBytes(data / "0A1B2C3D-0000-4000-8000-000000000006", "a file, not a folder");
    WriteFileBytes(ManagerFile(), "<PlayerManager>");

    test::LogRecorder log;
    PlayerManager& manager = PlayerManager::Instance();
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Anna", "ANNA (2)", "Player", "Player (2)"}));
    const char* ids[] = {kAnnaId, kDoraId, kBenId, kCleoId};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(WideToUtf8(GuidToString(manager.GetPlayers()[i]->GetId())), ids[i]);
    EXPECT_TRUE(log.Contains("Player folder without a readable name"));
    EXPECT_EQ(ReadFileBytes(data / kCleoId / "Player.xml.bad"), "<Player><Name>Cl");

    // The stored list and the name files agree from now on: rebuilding again gives the same list.
    WriteFileBytes(ManagerFile(), "");
    manager.Load();
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Anna", "ANNA (2)", "Player", "Player (2)"}));
    EXPECT_EQ(ReadFileBytes(data / kAnnaId / "Player.xml"), NameFile(kAnnaId, " Anna ")) << "left as it was";
}

// A block of zeros over the end of Anna's entry and the start of Ben's joins them: Anna's id then stands with
// Ben's name. Neither folder names its player, so both stay under stand-ins, and no name file is written.
TEST_F(PlayerManagerTest, AZeroedBlockJoiningTwoEntriesNamesNobodyWithAnothersName) {
    const fs::path data = m_sandbox.GetUserData();
    std::string list = PlayersFile(Entry(kAnnaId, "Anna") + Entry(kBenId, "Ben"), kAnnaId);
    const std::size_t from = list.find("<Name>Anna") + 2;
    const std::size_t to = list.find("<Id>", list.find("</Player>"));
    list.replace(from, to - from, to - from, '\0');
    WriteFileBytes(ManagerFile(), list);
    WriteFileBytes(data / kAnnaId / "game.dat", "<game/>");
    WriteFileBytes(data / kBenId / "game.dat", "<game/>");

    PlayerManager& manager = PlayerManager::Instance();
    ASSERT_EQ(manager.GetPlayers().size(), 2u);
    for (const auto& player : manager.GetPlayers()) {
        SCOPED_TRACE(WideToUtf8(GuidToString(player->GetId())));
        EXPECT_TRUE(player->HasStandInName()) << WideToUtf8(player->GetName());
        EXPECT_FALSE(fs::exists(data / WideToUtf8(GuidToString(player->GetId())) / "Player.xml"));
    }
}

// Every player's folder names its player once the list is written, so that a damaged list can be made again;
// folders of lists written before are given their file when the list is read.
TEST_F(PlayerManagerTest, EveryListedPlayerHasANameFileInItsFolder) {
    const fs::path data = m_sandbox.GetUserData();
    WriteFileBytes(ManagerFile(), PlayersFile(Entry(kAnnaId, "Anna") + Entry(kBenId, "Ben"), kAnnaId));
    WriteFileBytes(data / kAnnaId / "game.dat", "<game/>");
    PlayerManager& manager = PlayerManager::Instance();
    EXPECT_TRUE(fs::exists(data / kAnnaId / "Player.xml"));
    EXPECT_FALSE(fs::exists(data / kBenId)) << "reading the list makes no folder";

    RefCounterPtr<Player> cleo;
    manager.CreatePlayer(L"Cleo", cleo);
    for (const auto& player : manager.GetPlayers()) {
        SCOPED_TRACE(WideToUtf8(player->GetName()));
        const fs::path file = data / WideToUtf8(GuidToString(player->GetId())) / "Player.xml";
        const std::string text = ReadFileBytes(file);
        EXPECT_NE(text.find("<Name>" + WideToUtf8(player->GetName()) + "</Name>"), std::string::npos) << text;
        EXPECT_NE(text.find("<Id>" + WideToUtf8(GuidToString(player->GetId())) + "</Id>"), std::string::npos);
    }
    EXPECT_EQ(ReadFileBytes(data / kAnnaId / "game.dat"), "<game/>");
}

// A player whose folder names her is listed even when the list has no good entry for her, and the next save
// keeps her: no player is lost to one damaged entry.
TEST_F(PlayerManagerTest, PlayerFoldersTheListLacksAreListedAndKept) {
    const fs::path data = m_sandbox.GetUserData();
    const std::string ben = Entry(kBenId, "Ben");
    const ListCase cases[] = {
        {"entry with an id that does not parse", Entry("0A1B2C3D-XXXX", "Anna") + ben, kBenId, {"Ben", "Anna"}, "Ben"},
        {"entry without an id", "<Player><Name>Anna</Name></Player>" + ben, kBenId, {"Ben", "Anna"}, "Ben"},
        {"entry missing", ben, kBenId, {"Ben", "Anna"}, "Ben"},
        {"the active player's entry damaged", Entry("", "Anna") + ben, kAnnaId, {"Ben", "Anna"}, "Anna"},
        // Her folder's file gives the name, and a taken name is made distinct as in the list.
        {"another listed under her name",
         Entry(kZeroId, "Anna") + Entry(kBenId, "anna"),
         kBenId,
         {"anna", "Anna (2)"},
         "anna"},
        // No list at all: every folder is listed, by name.
        {"list missing", "", "", {"Anna", "Ben"}, "Default"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        WriteFileBytes(data / kAnnaId / "Player.xml", NameFile(kAnnaId, "Anna"));
        WriteFileBytes(data / kAnnaId / "game.dat", "<game>saved</game>");
        WriteFileBytes(data / kBenId / "Player.xml", NameFile(kBenId, "Ben"));
        if (!c.players.empty()) WriteFileBytes(ManagerFile(), PlayersFile(c.players, c.active));
        test::LogRecorder log;
        PlayerManager& manager = PlayerManager::Instance();
        manager.Load();
        EXPECT_EQ(Names(manager), c.names);
        EXPECT_EQ(WideToUtf8(manager.GetActivePlayer()->GetName()), c.activeName);
        EXPECT_TRUE(log.Contains("Player missing from the list added from the player's folder"));
        Guid annaId{};
        ASSERT_TRUE(ParseGuidText(Utf8ToWide(kAnnaId), annaId));
        RefCounterPtr<Player> anna;
        ASSERT_TRUE(manager.FindPlayer(&annaId, nullptr, anna));
        EXPECT_TRUE(PlayerDataExists(*anna, L"game"));

        // The next change writes her entry; a restart lists her from the list itself.
        RefCounterPtr<Player> cleo;
        manager.CreatePlayer(L"Cleo", cleo);
        const std::string saved = ReadFileBytes(ManagerFile());
        EXPECT_NE(saved.find(std::string("<Id>") + kAnnaId + "</Id>"), std::string::npos) << saved;
        fs::remove_all(data / kAnnaId / "Player.xml");
        manager.Load();
        std::vector<std::string> names = c.names;
        names.push_back("Cleo");
        EXPECT_EQ(Names(manager), names);
        EXPECT_EQ(ReadFileBytes(data / kAnnaId / "game.dat"), "<game>saved</game>");
    }
}

// Every file below a folder with its content, by path relative to it.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = ReadFileBytes(entry.path());
    return files;
}

// The name the manager lists a player under; empty when she is not listed.
std::string ListedName(const PlayerManager& manager, const char* id) {
    for (const auto& player : manager.GetPlayers())
        if (WideToUtf8(GuidToString(player->GetId())) == id) return WideToUtf8(player->GetName());
    return std::string();
}

// A player folder that holds saved states is listed whatever the list lacks: a missing list, a list without her,
// a damaged list. Her name comes from her folder's file or from a damaged list's text where it is whole; else she
// is listed under a stand-in that is stored nowhere as her name, so that her own can still come back. Over a save,
// a restart and a list lost after it, she stays, and so does what she saved.
TEST_F(PlayerManagerTest, AFolderHoldingSavedStatesIsListedWhateverTheListLacks) {
    const fs::path data = m_sandbox.GetUserData();
    const std::string annaThenBen = PlayersFile(Entry(kAnnaId, "Anna") + Entry(kBenId, "Ben"), kAnnaId);
    const std::string cutInBen = annaThenBen.substr(0, annaThenBen.find(kBenId) + 4);
    const std::string annaFile = NameFile(kAnnaId, "Anna");
    struct Case {
        const char* what;
        std::string list; // empty: no list
        std::map<std::string, std::string> files;
        std::string name;     // Anna's listed name
        std::string nameFile; // what her name file says after a save; empty: she has none
    };
    const Case cases[] = {
        {"list missing", "", {}, "Player", ""},
        {"list missing, the damaged list kept beside it names her",
         "",
         {{"PlayerManager.xml.bad", cutInBen}},
         "Anna",
         "Anna"},
        {"list without her", PlayersFile(Entry(kBenId, "Ben"), kBenId), {}, "Player", ""},
        {"list naming her without a name",
         PlayersFile(Entry(kAnnaId, "") + Entry(kBenId, "Ben"), kAnnaId),
         {},
         "Player",
         ""},
        {"damaged list naming her", cutInBen, {}, "Anna", "Anna"},
        {"damaged list naming her with references",
         "<PlayerManager><Players><Player><Id>" + std::string(kAnnaId) +
             "</Id><Name> Anna &amp;\n J&#xF6;rg </Name></Player><Player><Id>",
         {},
         "Anna & J\xC3\xB6rg",
         "Anna &amp; J\xC3\xB6rg"},
        {"damaged list cut inside her name", annaThenBen.substr(0, annaThenBen.find("Anna") + 2), {}, "Player", ""},
        {"damaged list with another name where hers was",
         "<PlayerManager><Players><Player><Id>" + std::string(kAnnaId) + "</Id><Name>An</Player><Player><Id>" + kBenId +
             "</Id><Name>Bob</Name>",
         {},
         "Player",
         ""},
        {"list missing, her name file damaged after her name",
         "",
         {{std::string(kAnnaId) + "/Player.xml", annaFile.substr(0, annaFile.find("</Player>"))}},
         "Anna",
         "Anna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        WriteFileBytes(data / kAnnaId / "game.dat", "<game>saved</game>");
        WriteFileBytes(data / kAnnaId / "decade_2.dat", "<decade_2/>");
        WriteFileBytes(data / kBenId / "Player.xml", NameFile(kBenId, "Ben"));
        WriteFileBytes(data / kBenId / "decade_1.dat", "<decade_1/>");
        for (const auto& [name, content] : c.files) WriteFileBytes(data / name, content);
        if (!c.list.empty()) WriteFileBytes(ManagerFile(), c.list);

        test::LogRecorder log;
        PlayerManager& manager = PlayerManager::Instance();
        manager.Load();
        EXPECT_EQ(ListedName(manager, kAnnaId), c.name);
        EXPECT_EQ(ListedName(manager, kBenId), "Ben");
        EXPECT_FALSE(log.Contains("Error opening stream")) << "no file looked for is an error";
        manager.Save();
        const fs::path nameFile = data / kAnnaId / "Player.xml";
        if (c.nameFile.empty()) {
            EXPECT_FALSE(fs::exists(nameFile)) << ReadFileBytes(nameFile);
            EXPECT_EQ(ReadFileBytes(ManagerFile()).find("<Name>Player</Name>"), std::string::npos);
        } else {
            EXPECT_NE(ReadFileBytes(nameFile).find("<Name>" + c.nameFile + "</Name>"), std::string::npos)
                << ReadFileBytes(nameFile);
        }

        // A restart, then the list lost once more: she is still hers.
        manager.Load();
        EXPECT_EQ(ListedName(manager, kAnnaId), c.name);
        fs::remove(ManagerFile());
        manager.Load();
        EXPECT_EQ(ListedName(manager, kAnnaId), c.name);
        EXPECT_EQ(ListedName(manager, kBenId), "Ben");
        EXPECT_EQ(ReadFileBytes(data / kAnnaId / "game.dat"), "<game>saved</game>");
    }
}

// Well-formed files of the player manager whose contents it refuses. A start that would write one anew keeps the
// refused bytes beside it as "<file>.bad", naming the copy in the log, before anything replaces it; a file the start
// never writes over stays as it is.
TEST_F(PlayerManagerTest, RefusedContentsAreKeptBesideTheFileBeforeTheStartWritesItAnew) {
    const fs::path data = m_sandbox.GetUserData();
    const std::string anna = Entry(kAnnaId, "Anna");
    struct Case {
        const char* what;
        std::string file; // below the user data folder
        std::string refused;
        bool writtenAnew; // else never written by the start, and kept in place
    };
    const Case cases[] = {
        {"players list: an entry without an id", "PlayerManager.xml",
         PlayersFile("<Player><Name>Cleo</Name></Player>" + anna, kAnnaId), true},
        {"players list: an entry whose id is not one", "PlayerManager.xml",
         PlayersFile(Entry("Cleo's id", "Cleo") + anna, kAnnaId), true},
        {"players list: an id listed twice", "PlayerManager.xml", PlayersFile(anna + Entry(kAnnaId, "Cleo"), kAnnaId),
         true},
        {"a player's name file without a name", std::string(kBenId) + "/Player.xml", NameFile(kBenId, ""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        WriteFileBytes(ManagerFile(), PlayersFile(anna, kAnnaId));
        WriteFileBytes(data / kAnnaId / "Player.xml", NameFile(kAnnaId, "Anna"));
        WriteFileBytes(data / kBenId / "decade_1.dat", "<decade_1/>");
        WriteFileBytes(data / c.file, c.refused);

        test::LogRecorder log;
        PlayerManager& manager = PlayerManager::Instance();
        manager.Load();
        EXPECT_EQ(ListedName(manager, kAnnaId), "Anna");
        EXPECT_EQ(WideToUtf8(manager.GetActivePlayer()->GetName()), "Anna");
        const fs::path copy = data / (c.file + ".bad");
        if (c.writtenAnew) {
            EXPECT_EQ(ReadFileBytes(copy), c.refused);
            EXPECT_TRUE(log.Contains("kept as " + copy.string())) << "the log names the copy";
            EXPECT_NE(ReadFileBytes(data / c.file), c.refused) << "written anew";
        } else {
            EXPECT_FALSE(fs::exists(copy));
            EXPECT_EQ(ReadFileBytes(data / c.file), c.refused);
        }
        // What the manager accepted reads back as it did.
        manager.Load();
        EXPECT_EQ(ListedName(manager, kAnnaId), "Anna");
        EXPECT_EQ(WideToUtf8(manager.GetActivePlayer()->GetName()), "Anna");
        EXPECT_FALSE(fs::exists(data / (c.file + ".bad.1"))) << "kept once";
    }
}

// On a full disk a damaged list cannot be followed by a rebuilt one: it stays where it is, as every other file
// does, and each start lists every player from the folders with the names the damaged text still holds. Once the
// disk has room, the rebuilt list replaces it and the damaged one is kept beside.
TEST_F(PlayerManagerTest, ADamagedListOnAFullDiskLosesNothingOverTwoStarts) {
    const fs::path data = m_sandbox.GetUserData();
    WriteFileBytes(data / kAnnaId / "game.dat", "<game>saved</game>");
    WriteFileBytes(data / kBenId / "Player.xml", NameFile(kBenId, "Ben"));
    WriteFileBytes(data / kBenId / "decade_1.dat", "<decade_1/>");
    const std::string good = PlayersFile(Entry(kAnnaId, "Anna") + Entry(kBenId, "Ben"), kBenId);
    const std::string damaged = good.substr(0, good.find(kBenId));
    WriteFileBytes(ManagerFile(), damaged);
    const std::map<std::string, std::string> before = FolderFiles(data);

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        test::LogRecorder log;
        {
            test::ScopedFileSizeLimit full(0);
            PlayerManager::Instance().Load();
        }
        EXPECT_EQ(Names(PlayerManager::Instance()), (std::vector<std::string>{"Anna", "Ben"}));
        EXPECT_EQ(FolderFiles(data), before);
        EXPECT_TRUE(log.Contains("Rebuilt players list cannot be written; the damaged one stays in place"));
        DestroyAllSingletons();
        m_sandbox.MoveTo(L"People");
    }

    PlayerManager& manager = PlayerManager::Instance();
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Anna", "Ben"}));
    EXPECT_EQ(ReadFileBytes(ManagerFile().string() + ".bad"), damaged);
    EXPECT_NE(ReadFileBytes(ManagerFile()).find("<Name>Anna</Name>"), std::string::npos);
    EXPECT_NE(ReadFileBytes(data / kAnnaId / "Player.xml").find("<Name>Anna</Name>"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(data / kAnnaId / "game.dat"), "<game>saved</game>");
}

// A damaged name file that cannot be set aside (here: the oldest kept copy's place is a folder) stays, and the
// log says so and why, instead of naming an empty place it was kept at.
TEST_F(PlayerManagerTest, ADamagedNameFileThatCannotBeSetAsideIsLoggedWithTheReason) {
    const fs::path data = m_sandbox.GetUserData();
    const fs::path nameFile = data / kAnnaId / "Player.xml";
    WriteFileBytes(data / kAnnaId / "game.dat", "<game>saved</game>");
    WriteFileBytes(nameFile, "<Player><Name>An");
    for (int copy = 0; copy + 1 < kMaxDamagedFileCopies; ++copy)
        WriteFileBytes(WideToUtf8(GetDamagedFileCopyPath(nameFile.wstring(), copy)), "older damage");
    WriteFileBytes(
        fs::path(WideToUtf8(GetDamagedFileCopyPath(nameFile.wstring(), kMaxDamagedFileCopies - 1))) / "inside",
        "a folder where the oldest copy goes");

    test::LogRecorder log;
    PlayerManager& manager = PlayerManager::Instance();
    EXPECT_EQ(Names(manager), std::vector<std::string>{"Player"});
    EXPECT_TRUE(log.Contains("Player file cannot be read nor set aside, so it stays as it is: " + nameFile.string() +
                             " (Error removing file"));
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("is kept as"), std::string::npos) << line;
    EXPECT_EQ(ReadFileBytes(nameFile), "<Player><Name>An");
}

// A per-user folder whose path holds a backslash is one folder of that name: the players and their saves are
// found there again, and no second tree appears beside it.
TEST_F(PlayerManagerTest, APerUserFolderWithABackslashInItsPathIsOneFolder) {
    const fs::path home = m_sandbox.GetRoot() / "a\\b";
    fs::create_directories(home);
    bayvane::test::EnvironmentGuard environment("XDG_DATA_HOME", home.string());
    m_sandbox.MoveTo(L"Slashed");
    EXPECT_EQ(WideToUtf8(PlayerManager::Instance().GetUserDataFolder()),
              (home / "BayvaneTests" / "Slashed" / "UserData").string());

    PlayerManager& manager = PlayerManager::Instance();
    RefCounterPtr<Player> anna;
    manager.CreatePlayer(L"Anna", anna);
    manager.SetActivePlayer(anna);
    RefCounterPtr<XmlNode> game;
    XmlFactory::CreateDocument(L"game", game);
    SavePlayerData(*anna, L"game", game);

    const fs::path userData = home / "BayvaneTests" / "Slashed" / "UserData";
    EXPECT_TRUE(fs::exists(userData / "PlayerManager.xml"));
    EXPECT_TRUE(fs::exists(userData / WideToUtf8(GuidToString(anna->GetId())) / "game.dat"));
    EXPECT_FALSE(fs::exists(m_sandbox.GetRoot() / "a")) << "a second tree";

    manager.Load();
    EXPECT_EQ(Names(manager), std::vector<std::string>{"Anna"});
    EXPECT_EQ(manager.GetActivePlayer()->GetName(), L"Anna");
    EXPECT_TRUE(PlayerDataExists(*manager.GetActivePlayer(), L"game"));
}

// A list that can be neither read nor moved aside (here: the oldest kept copy's place is a folder, which cannot
// be removed to make room) is left as it is for the run: the players are listed from their folders, and no
// change writes over the file. Once it can be moved aside, the list is made again from the folders.
TEST_F(PlayerManagerTest, AListThatCannotBeMovedAsideIsNotWrittenOver) {
    const fs::path data = m_sandbox.GetUserData();
    WriteFileBytes(data / kAnnaId / "Player.xml", NameFile(kAnnaId, "Anna"));
    WriteFileBytes(data / kAnnaId / "game.dat", "<game>saved</game>");
    WriteFileBytes(data / kBenId / "Player.xml", NameFile(kBenId, "Ben"));
    const std::string damaged = "<PlayerManager><Players><Player><Id>" + std::string(kAnnaId);
    WriteFileBytes(ManagerFile(), damaged);
    for (int copy = 0; copy + 1 < kMaxDamagedFileCopies; ++copy)
        WriteFileBytes(WideToUtf8(GetDamagedFileCopyPath(ManagerFile().wstring(), copy)), "older damage");
    const fs::path blocking = WideToUtf8(GetDamagedFileCopyPath(ManagerFile().wstring(), kMaxDamagedFileCopies - 1));
    WriteFileBytes(blocking / "inside", "a folder where the oldest copy goes");

    test::LogRecorder log;
    PlayerManager& manager = PlayerManager::Instance();
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Anna", "Ben"}));
    EXPECT_TRUE(
        log.Contains("Players file cannot be read nor moved aside, so it is left as it is and not written "
                     "this run"));
    EXPECT_TRUE(log.Contains("Players listed from the players' folders for this run: 2 players."));

    // Creating, activating and removing players write other files, never the list.
    RefCounterPtr<Player> cleo;
    manager.CreatePlayer(L"Cleo", cleo);
    manager.SetActivePlayer(cleo);
    RefCounterPtr<Player> ben;
    EXPECT_TRUE(manager.FindPlayerByName(L"Ben", ben));
    if (ben) manager.RemovePlayer(ben);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Anna", "Cleo"}));
    EXPECT_EQ(ReadFileBytes(ManagerFile()), damaged);
    EXPECT_FALSE(fs::exists(ManagerFile().string() + ".tmp"));
    EXPECT_TRUE(log.Contains("Players file not written, it could not be read nor moved aside"));
    EXPECT_EQ(ReadFileBytes(data / kAnnaId / "game.dat"), "<game>saved</game>");

    // The next run finds the new player by her folder.
    manager.Load();
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Anna", "Cleo"}));
    EXPECT_EQ(ReadFileBytes(ManagerFile()), damaged);

    fs::remove_all(blocking);
    manager.Load();
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Anna", "Cleo"}));
    EXPECT_EQ(ReadFileBytes(ManagerFile().string() + ".bad"), damaged);
    EXPECT_NE(ReadFileBytes(ManagerFile()).find("<Name>Cleo</Name>"), std::string::npos);
}

// Names are stored as the players file reads them back: trimmed, inner blanks
// folded; empty names and characters without a stored form are refused.
TEST_F(PlayerManagerTest, CreateCleansAndChecksNames) {
    struct Case {
        std::wstring requested;
        std::wstring created; // empty: refused with `message`
        std::wstring message;
    };
    const Case cases[] = {
        {L"  Anna  ", L"Anna", L""},
        {L"Ben \t\n Ek", L"Ben Ek", L""},
        {L"J\u00f6rg \U0001F600", L"J\u00f6rg \U0001F600", L""},
        {L"", L"", L"Error creating new player. The name is empty."},
        {L" \t\r\n ", L"", L"Error creating new player. The name is empty."},
        {L"Anna", L"", L"Error creating new player. Player with specified name already exist. Name = \"Anna\"."},
        {std::wstring(L"a") + wchar_t(0xD800), L"",
         L"Error creating new player. The name holds a character that cannot be stored (code 55296)."},
        {std::wstring(L"a") + wchar_t(0x110000), L"",
         L"Error creating new player. The name holds a character that cannot be stored (code 1114112)."},
        {L"bell\a", L"", L"Error creating new player. The name holds a character that cannot be stored (code 7)."},
    };
    PlayerManager& manager = PlayerManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.created + L" / " + c.message));
        RefCounterPtr<Player> player;
        if (c.created.empty()) {
            try {
                manager.CreatePlayer(c.requested, player);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.GetMessage(), c.message);
            }
            EXPECT_FALSE(player);
            continue;
        }
        manager.CreatePlayer(c.requested, player);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->GetName(), c.created);
    }
    // A restart reads back the same players under the same names.
    const std::vector<std::string> before = Names(manager);
    manager.Load();
    EXPECT_EQ(Names(manager), before);
    EXPECT_EQ(before, (std::vector<std::string>{"Anna", "Ben Ek", "J\xC3\xB6rg \xF0\x9F\x98\x80"}));
}

TEST_F(PlayerManagerTest, SaveAndLoadRoundTrip) {
    PlayerManager& manager = PlayerManager::Instance();
    RefCounterPtr<Player> anna;
    RefCounterPtr<Player> jose;
    manager.CreatePlayer(L"Anna", anna);
    manager.CreatePlayer(L"Jos\u00e9 <&>", jose);
    manager.SetActivePlayer(jose);

    manager.Load();
    ASSERT_EQ(manager.GetPlayers().size(), 2u);
    EXPECT_EQ(manager.GetPlayers()[0]->GetId(), anna->GetId());
    EXPECT_EQ(manager.GetPlayers()[1]->GetName(), L"Jos\u00e9 <&>");
    EXPECT_EQ(manager.GetActivePlayer()->GetId(), jose->GetId());
    EXPECT_EQ(&manager.GetActivePlayerData(), manager.GetActivePlayer().Get());
}

TEST_F(PlayerManagerTest, InterruptedSaveLeavesThePreviousFile) {
    PlayerManager& manager = PlayerManager::Instance();
    RefCounterPtr<Player> anna;
    manager.CreatePlayer(L"Anna", anna);
    const std::string before = ReadFileBytes(ManagerFile());

    RefCounterPtr<Player> longName;
    {
        test::ScopedFileSizeLimit limit(before.size() + 1024);
        EXPECT_THROW(manager.CreatePlayer(std::wstring(100000, L'x'), longName), Exception);
    }
    EXPECT_EQ(ReadFileBytes(ManagerFile()), before);
    EXPECT_FALSE(fs::exists(ManagerFile().string() + ".tmp"));
}

TEST_F(PlayerManagerTest, LocationChangeReloadsWithoutActivePlayerEvent) {
    PlayerManager& manager = PlayerManager::Instance();
    RefCounterPtr<Player> anna;
    manager.CreatePlayer(L"Anna", anna);
    manager.SetActivePlayer(anna);

    RecordingSink sink(manager);
    m_sandbox.MoveTo(L"Elsewhere");
    EXPECT_TRUE(manager.GetPlayers().empty());
    EXPECT_EQ(manager.GetActivePlayer(), manager.GetDefaultPlayer());

    m_sandbox.MoveTo(L"People");
    EXPECT_EQ(Names(manager), std::vector<std::string>{"Anna"});
    EXPECT_EQ(manager.GetActivePlayer()->GetName(), L"Anna");
    EXPECT_EQ(sink.events, (std::vector<std::string>{"reloaded", "reloaded"}));
}

} // namespace
} // namespace vux
