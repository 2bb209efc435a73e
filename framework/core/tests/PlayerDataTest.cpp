// Tests of player data: paths, plain and compressed files, damaged files, defaults, interrupted saves
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/PlayerData.h"
#include "core/PlayerDataFile.h"
#include "core/PlayerManager.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "core/XmlTextChild.h"

#include "../testing/LogRecorder.h"
#include "../testing/ScopedFileSizeLimit.h"
#include "../testing/UserDataSandbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

namespace vux {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

class PlayerDataTest : public ::testing::Test {
protected:
    // Each test runs with a newly created player named Anna.
    void SetUp() override { PlayerManager::Instance().CreatePlayer(L"Anna", m_player); }

    fs::path DataPath(const std::wstring& name) const { return WideToUtf8(GetPlayerDataPath(*m_player, name)); }

    static RefCounterPtr<XmlNode> MakeDocument(const std::wstring& rootName, const std::wstring& language) {
        RefCounterPtr<XmlNode> root;
        XmlFactory::CreateDocument(rootName, root);
        SetChildElementText(*root, L"Language", language);
        SetChildElementText(*root, L"SoundVolume/Music", L"0.5");
        return root;
    }

    // Compression is a manager-wide switch, and its state at save time chooses the file format.
    static void Save(const Player& player, const std::wstring& name, const RefCounterPtr<XmlNode>& root,
                     bool compressed) {
        PlayerManager::Instance().SetCompressionEnabled(compressed);
        SavePlayerData(player, name, root);
    }

    test::UserDataSandbox m_sandbox;
    RefCounterPtr<Player> m_player;
};

// Builds a value from the four bytes at at..at+3, least significant first. For example, bytes 05
// 00 00 00 give 5.
std::uint32_t ReadLittleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

TEST_F(PlayerDataTest, PathsFollowTheUserDataFolder) {
    const std::wstring folder = PlayerManager::Instance().GetUserDataFolder() + L"/" + GuidToString(m_player->GetId());
    EXPECT_EQ(GetPlayerFolder(*m_player), folder);
    EXPECT_EQ(GetPlayerDataPath(*m_player, L"decade_2"), folder + L"/decade_2.dat");
    EXPECT_EQ(GetPlayerFolder(*PlayerManager::Instance().GetDefaultPlayer()),
              PlayerManager::Instance().GetUserDataFolder() + L"/00000000-0000-0000-0000-000000000000");
}

TEST_F(PlayerDataTest, PlainAndCompressedFilesReadWithEitherSwitch) {
    Save(*m_player, L"plain", MakeDocument(L"framework", L"DE"), false);
    const std::string plain = ReadFileBytes(DataPath(L"plain"));
    // A plain save starts with the XML declaration.
    EXPECT_EQ(plain.rfind("<?xml", 0), 0u);
    EXPECT_NE(plain.find("<framework>"), std::string::npos);

    Save(*m_player, L"packed", MakeDocument(L"framework", L"DE"), true);
    const std::string packed = ReadFileBytes(DataPath(L"packed"));
    ASSERT_GT(packed.size(), 10u);
    // A compressed file begins with a six-byte tag whose last byte is format version 1. Then comes
    // a little-endian length equal to the size of the plain file, and then the zlib stream.
    EXPECT_EQ(packed.substr(0, 6), std::string("vuxpd\x01", 6));
    EXPECT_EQ(ReadLittleEndian32(packed, 6), plain.size());
    EXPECT_EQ(static_cast<unsigned char>(packed[10]), 0x78u); // zlib header

    // Either file loads with the switch on or off, so loading is decided by the file's bytes and
    // not by the switch.
    for (bool compression : {false, true}) {
        PlayerManager::Instance().SetCompressionEnabled(compression);
        for (const wchar_t* name : {L"plain", L"packed"}) {
            SCOPED_TRACE(WideToUtf8(name) + (compression ? " read with compression" : " read without"));
            RefCounterPtr<XmlNode> root;
            LoadPlayerData(*m_player, name, root);
            EXPECT_EQ(root->GetName(), L"framework");
            EXPECT_EQ(root->GetChildText(L"Language", L""), L"DE");
            EXPECT_EQ(root->GetChildText(L"SoundVolume/Music", L""), L"0.5");
        }
    }
    EXPECT_TRUE(PlayerDataExists(*m_player, L"packed"));
    DeletePlayerData(*m_player, L"packed");
    EXPECT_FALSE(PlayerDataExists(*m_player, L"packed"));
    // Deleting data that is already gone does not throw.
    EXPECT_NO_THROW(DeletePlayerData(*m_player, L"packed"));
}

TEST_F(PlayerDataTest, DamagedFilesGiveClearErrors) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring message; // empty: any parse error naming the file
        bool otherVersion = false;
    };
    const std::wstring path = GetPlayerDataPath(*m_player, L"game");
    // The three-byte "vux" is read as plain XML, while "vuxpd" counts as a cut-off header. A
    // length of 0xffffffff gets the same end-of-stream message as a truncated one. Only the
    // version-2 case is a PlayerDataFormatError.
    const Case cases[] = {
        {"three bytes read as plain XML", "vux", L""},
        {"version 2", std::string("vuxpd\x02\x05\x00\x00\x00", 10),
         L"Unsupported player data format version \"" + path + L"\". Version=2.", true},
        {"header ends after the magic", "vuxpd", L"Error reading stream \"" + path + L"\". Unexpected end of stream."},
        {"length cut short", std::string("vuxpd\x01\x05\x00", 8),
         L"Error reading stream \"" + path + L"\". Unexpected end of stream."},
        {"declared length beyond any zlib expansion", std::string("vuxpd\x01\xff\xff\xff\xff\x78\x9c", 12),
         L"Error reading stream \"" + path + L"\". Unexpected end of stream."},
        {"body is not zlib data", std::string("vuxpd\x01\x05\x00\x00\x00garbage", 17), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(DataPath(L"game"), c.bytes);
        RefCounterPtr<XmlNode> root;
        try {
            LoadPlayerData(*m_player, L"game", root);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            if (!c.message.empty())
                EXPECT_EQ(e.GetMessage(), c.message);
            else
                EXPECT_NE(e.GetMessage().find(path), std::wstring::npos) << WideToUtf8(e.GetMessage());
            // Only a version this program does not read is another version's file; the rest is damage.
            EXPECT_EQ(dynamic_cast<const PlayerDataFormatError*>(&e) != nullptr, c.otherVersion);
        }
        // A saved game keeps the throwing load, so the caller can report it.
        EXPECT_THROW(PlayerDataFile(*m_player, L"game"), Exception);
    }
}

TEST_F(PlayerDataTest, MissingDataGivesEmptyDocumentAndWritesNothing) {
    // A missing file gives an empty document whose root is named after the data name, and loading
    // writes no file.
    PlayerDataFile file(*m_player, L"level");
    ASSERT_TRUE(file.GetRoot());
    EXPECT_EQ(file->GetName(), L"level");
    EXPECT_FALSE(file->GetFirstChild());
    EXPECT_FALSE(fs::exists(DataPath(L"level")));

    // Saving creates the player's folder.
    SetChildElementText(*file.GetRoot(), L"Year", L"1921");
    file.Save();
    PlayerDataFile again(*m_player, L"level");
    EXPECT_EQ(again->GetChildText(L"Year", L""), L"1921");
}

TEST_F(PlayerDataTest, DamagedChoicesFallBackToDefaults) {
    // The root of the replacement document is named after the data name, even for HighScores whose
    // damaged content started with framework.
    for (const wchar_t* name : {L"framework", L"HighScores"}) {
        SCOPED_TRACE(WideToUtf8(name));
        WriteFileBytes(DataPath(name), "<framework><Language>DE");
        test::LogRecorder log;
        PlayerDataFile file(*m_player, name);
        EXPECT_EQ(file->GetName(), name);
        EXPECT_FALSE(file->GetFirstChild());
        // The damaged bytes are moved aside to a .dat.bad file next to the data, and the log names
        // that file.
        EXPECT_TRUE(log.Contains(".dat.bad"));
        EXPECT_EQ(ReadFileBytes(DataPath(name).string() + ".bad"), "<framework><Language>DE");

        // A second damage keeps the first one's copy.
        WriteFileBytes(DataPath(name), "<framework><Lang");
        EXPECT_FALSE(PlayerDataFile(*m_player, name)->GetFirstChild());
        EXPECT_EQ(ReadFileBytes(DataPath(name).string() + ".bad"), "<framework><Lang");
        // The older copy moves on to .bad.1, and the newest damaged file takes .bad.
        EXPECT_EQ(ReadFileBytes(DataPath(name).string() + ".bad.1"), "<framework><Language>DE");
    }
}

TEST_F(PlayerDataTest, InterruptedSaveLeavesThePreviousFile) {
    // Both formats must survive a failed save.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        Save(*m_player, L"game", MakeDocument(L"game", L"EN"), compressed);
        const std::string before = ReadFileBytes(DataPath(L"game"));

        RefCounterPtr<XmlNode> large = MakeDocument(L"game", L"EN");
        // Random letters stay large when compressed.
        std::mt19937 random(7);
        std::wstring noise;
        // A fixed seed makes the 200000 letters the same on every run, so the size limit below
        // works the same each time.
        for (int i = 0; i < 200000; ++i) noise += static_cast<wchar_t>(L'A' + random() % 26);
        SetChildElementText(*large, L"Noise", noise);
        {
            // A limit of the old size plus 2048 bytes is too small for the large document. The
            // save throws, and the old bytes stay in place with no .tmp file left behind.
            test::ScopedFileSizeLimit limit(before.size() + 2048);
            EXPECT_THROW(SavePlayerData(*m_player, L"game", large), Exception);
        }
        EXPECT_EQ(ReadFileBytes(DataPath(L"game")), before);
        EXPECT_FALSE(fs::exists(DataPath(L"game").string() + ".tmp"));
    }
}

} // namespace
} // namespace vux
