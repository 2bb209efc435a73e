// The saved states and the players list as a whole: round trips, and one damaged file costing nothing else
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/PlayerData.h"
#include "core/PlayerDataFile.h"
#include "core/PlayerManager.h"
#include "core/XmlTextChild.h"
#include "model/play/GameStateStorage.h"
#include "model/testing/GameTest.h"

namespace CityCore {
namespace {

namespace fs = std::filesystem;

using Snapshot = std::map<std::string, std::string>;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SavedStateHarnessTest : public test::GameTest {
protected:
    fs::path UserData() const { return vux::WideToUtf8(vux::ApplicationDataStorage::Instance().GetPath(L"UserData")); }

    // Every file below the per-user folder, by path relative to it, with its bytes.
    Snapshot Take() const {
        Snapshot files;
        for (const auto& entry : fs::recursive_directory_iterator(UserData()))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), UserData()).generic_string()] = ReadBytes(entry.path());
        return files;
    }

    // A clean per-user folder, as at a first start.
    void Clear() {
        fs::remove_all(UserData());
        ForgetSavedGameStateDocuments();
        vux::PlayerManager::Instance().Load();
    }

    // The active player "Nora" at level 13, her game moved on from the level start, her display choices
    // and a second player with a game of her own; the players list names both.
    void MakeTwoPlayers() {
        WriteLevels(13);
        vux::PlayerManager& players = vux::PlayerManager::Instance();
        vux::RefCounterPtr<vux::Player> ivo;
        players.CreatePlayer(L"Ivo", ivo);
        players.SetActivePlayer(ivo);
        NewCity()->Exit();
        vux::RefCounterPtr<vux::Player> nora;
        players.CreatePlayer(L"Nora", nora);
        players.SetActivePlayer(nora);
        vux::RefCounterPtr<PlayCity> city = NewCity();
        city->ProceedToLevel(11);
        city->ProceedToLevel(13);
        city->GetBankAccount()->SetBalance(4321, nullptr);
        city->Exit();
        vux::PlayerDataFile choices(*nora, L"framework");
        vux::SetChildElementText(*choices.GetRoot(), L"Language", L"DE");
        choices.Save();
    }

    // A state of the active player.
    fs::path State(const std::string& id) const { return UserData() / NoraFile(id + ".dat"); }

    std::string NoraFile(const std::string& name) const {
        return vux::WideToUtf8(vux::GuidToString(vux::PlayerManager::Instance().GetActivePlayer()->GetId())) + "/" +
               name;
    }

    // What a start of the game reads: the players list, the active player's choices, then the saved game,
    // going on from an earlier state when "game" does not load, afresh when none does.
    std::wstring Start(vux::RefCounterPtr<PlayCity>& city) {
        ForgetSavedGameStateDocuments();
        vux::PlayerManager::Instance().Load();
        const vux::RefCounterPtr<vux::Player> active = vux::PlayerManager::Instance().GetActivePlayer();
        { vux::PlayerDataFile choices(*active, L"framework"); }
        try {
            city = NewCity();
            return L"game";
        } catch (const vux::Exception&) {
        }
        city = vux::RefCounterPtr<PlayCity>(new PlayCity(false, PlayCity::StartMode::WithoutStates));
        const std::wstring resumed = city->ResumeFromEarlierState();
        if (resumed.empty()) city->RestartGameFromBeginning();
        return resumed;
    }
};

// A save loads to the state it came from: the game and its earlier states, the list and the choices.
TEST_F(SavedStateHarnessTest, WhatIsSavedLoadsToTheSameState) {
    MakeTwoPlayers();
    const Snapshot saved = Take();
    vux::RefCounterPtr<PlayCity> city;
    EXPECT_EQ(Start(city), L"game");
    EXPECT_EQ(city->GetLevelIndex(), 13);
    EXPECT_EQ(city->GetBankAccount()->GetBalance(), 4321);
    EXPECT_EQ(vux::PlayerManager::Instance().GetActivePlayer()->GetName(), L"Nora");
    EXPECT_EQ(Take(), saved) << "a start that loads everything writes nothing";

    // Each state loads to what it was saved from: written afresh from a load, then loaded and written afresh
    // again, it is the same document. Nothing else changes.
    for (const char* id : {"game", "level", "decade_1", "decade_2"}) {
        SCOPED_TRACE(id);
        std::string written[2];
        for (std::string& text : written) {
            vux::RefCounterPtr<PlayCity> other = NewCity();
            other->LoadGameState(&text == &written[0] ? vux::Utf8ToWide(id) : std::wstring(L"temp"));
            fs::remove(UserData() / NoraFile("temp.dat"));
            ForgetSavedGameStateDocuments();
            other->SaveGameState(L"temp");
            text = ReadBytes(UserData() / NoraFile("temp.dat"));
        }
        EXPECT_EQ(written[0], written[1]);
        fs::remove(UserData() / NoraFile("temp.dat"));
        EXPECT_EQ(Take(), saved);
    }
    vux::PlayerManager::Instance().Save();
    EXPECT_EQ(Take(), saved) << "the players list";
}

// One damaged file of the per-user folder at a time: that file alone is set aside (byte for byte as
// ".bad") and replaced where the game needs it; every other file stays as it was.
TEST_F(SavedStateHarnessTest, OneDamagedFileChangesNothingElse) {
    struct Case {
        std::string file;                // below Nora's folder, or "PlayerManager.xml"
        std::wstring resumed;            // where the game goes on
        int level;                       // at that level
        std::set<std::string> rewritten; // besides the damaged one, below Nora's folder
        bool read;                       // whether a start reads it (then it is set aside)
    };
    const Case cases[] = {
        {"game.dat", L"level", 13, {"game.dat"}, true}, {"level.dat", L"game", 13, {}, false},
        {"decade_2.dat", L"game", 13, {}, false},       {"decade_1.dat", L"game", 13, {}, false},
        {"framework.dat", L"game", 13, {}, true},       {"Player.xml", L"game", 13, {}, false},
        {"PlayerManager.xml", L"", 1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Clear();
        MakeTwoPlayers();
        const std::string damaged = c.file == "PlayerManager.xml" ? c.file : NoraFile(c.file);
        const std::string noraFolder = NoraFile("");
        Snapshot before = Take();
        ASSERT_EQ(before.count(damaged), 1u);
        const std::string half = before[damaged].substr(0, before[damaged].size() / 2);
        WriteBytes(UserData() / damaged, half);
        before[damaged] = half;

        vux::RefCounterPtr<PlayCity> city;
        const std::wstring resumed = Start(city);
        const Snapshot after = Take();
        if (c.file == "PlayerManager.xml") {
            // The list is made again; which player was active is not known, so the default player plays.
            std::vector<std::wstring> names;
            for (const auto& player : vux::PlayerManager::Instance().GetPlayers()) names.push_back(player->GetName());
            EXPECT_EQ(names, (std::vector<std::wstring>{L"Ivo", L"Nora"}));
        } else {
            EXPECT_EQ(resumed, c.resumed);
        }
        EXPECT_EQ(city->GetLevelIndex(), c.level);

        for (const auto& [name, bytes] : before) {
            SCOPED_TRACE(name);
            const bool rewritten =
                name.rfind(noraFolder, 0) == 0 && c.rewritten.count(name.substr(noraFolder.size())) != 0;
            if (name == damaged && c.read) {
                ASSERT_EQ(after.count(name + ".bad"), 1u);
                EXPECT_EQ(after.at(name + ".bad"), half) << "kept byte for byte";
            } else if (name == damaged || !rewritten) {
                ASSERT_EQ(after.count(name), 1u) << "lost";
                EXPECT_EQ(after.at(name), bytes) << "changed";
            }
        }
        const std::string defaultFolder = vux::WideToUtf8(vux::GuidToString(vux::Guid{})) + "/";
        for (const auto& [name, bytes] : after) {
            if (before.count(name) || name == damaged + ".bad") continue;
            // Without a list the default player plays, and its first start writes its first states.
            if (c.file == "PlayerManager.xml" && name.rfind(defaultFolder, 0) == 0) continue;
            ADD_FAILURE() << "new file " << name;
        }
    }
}

// "game" that does not load costs only itself: the game goes on from the level start, else from the latest
// decade that loads, and starts afresh only when none does. Each state that failed is kept as ".bad"; the
// others stay byte for byte, but for those the game writes to go on ("game", and "level" after a decade).
TEST_F(SavedStateHarnessTest, AGameThatDoesNotLoadGoesOnFromTheNewestStateThatDoes) {
    struct Case {
        std::vector<std::string> damaged;
        std::wstring resumed;
        int level;
        std::set<std::string> rewritten; // written by the game to go on
    };
    const Case cases[] = {
        {{"game"}, L"level", 13, {"game"}},
        {{"game", "level"}, L"decade_2", 11, {"game", "level"}},
        {{"game", "level", "decade_2"}, L"decade_1", 1, {"game", "level"}},
        {{"game", "level", "decade_1", "decade_2"}, L"", 1, {"level", "decade_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged.size());
        Clear();
        MakeTwoPlayers();
        std::map<std::string, std::string> before;
        for (const char* id : {"game", "level", "decade_1", "decade_2"}) before[id] = ReadBytes(State(id));
        for (const std::string& id : c.damaged) {
            before[id] = before[id].substr(0, before[id].size() / 2);
            WriteBytes(State(id), before[id]);
        }
        vux::RefCounterPtr<PlayCity> city;
        EXPECT_EQ(Start(city), c.resumed);
        EXPECT_EQ(city->GetLevelIndex(), c.level);
        for (const auto& [id, bytes] : before) {
            SCOPED_TRACE(id);
            const bool damaged = std::find(c.damaged.begin(), c.damaged.end(), id) != c.damaged.end();
            if (damaged) {
                EXPECT_EQ(ReadBytes(State(id).string() + ".bad"), bytes);
            }
            if (c.rewritten.count(id)) {
                EXPECT_TRUE(fs::exists(State(id)));
            } else if (damaged) {
                EXPECT_FALSE(fs::exists(State(id)));
            } else {
                EXPECT_EQ(ReadBytes(State(id)), bytes);
            }
        }
        // The next start continues where this one went on.
        EXPECT_EQ(NewCity()->GetLevelIndex(), c.level);
    }
}

// Damage after damage: each damaged copy of a state is kept, whether a load or a save found it.
TEST_F(SavedStateHarnessTest, EveryDamagedCopyOfAStateIsKept) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->Exit();
    const std::string first = "<game><BankAccount>";
    const std::string second = "<game><Bank";
    WriteBytes(StatePath("game"), first);
    EXPECT_THROW(city->LoadGameState(L"game"), vux::Exception);
    WriteBytes(StatePath("game"), second);
    ForgetSavedGameStateDocuments();
    city->SaveGameState(L"game");
    EXPECT_EQ(ReadBytes(StatePath("game").string() + ".bad"), second);
    EXPECT_EQ(ReadBytes(StatePath("game").string() + ".bad.1"), first);
    EXPECT_EQ(NewCity()->GetBankAccount()->GetBalance(), city->GetBankAccount()->GetBalance());
}

} // namespace
} // namespace CityCore
