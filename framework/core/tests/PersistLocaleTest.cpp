// Tests of stored language choices: the settings, the active player's language, switching players
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/Locale.h"
#include "core/PersistLocaleImpl.h"
#include "core/PlayerData.h"
#include "core/PlayerDataFile.h"
#include "core/PlayerManager.h"
#include "core/ResourceLoader.h"
#include "core/XmlTextChild.h"

#include "../testing/LogRecorder.h"
#include "../testing/ScopedFileSizeLimit.h"
#include "../testing/UserDataSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vux {
namespace {

namespace fs = std::filesystem;
using test::WriteFileBytes;

// The element inside framework.xml that holds the language settings; PersistLocaleImpl is given
// this path.
const char kLanguageSettingsPath[] = "framework/Screens/Language";

// Wraps a settings fragment into a full framework.xml document under framework/Screens/Language.
std::string FrameworkSettings(const std::string& language) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<framework><Screens><Language>" + language +
           "</Language></Screens></framework>\n";
}

class PersistLocaleTest : public ::testing::Test {
protected:
    // Writes default settings with the list EN, DE, FR, and points the module path into the
    // sandboxed data folder, so the framework.xml written here is the one read. TearDown clears
    // the override.
    void SetUp() override {
        m_dataDirectory = m_sandbox.GetRoot() / "data";
        WriteSettings(
            "<Active>true</Active><StandardLanguage>EN</StandardLanguage>"
            "<Languages> EN, DE ,FR</Languages>");
        OverrideModulePath(Utf8ToWide((m_dataDirectory / "Bayvane").string()));
    }
    void TearDown() override { OverrideModulePath(L""); }

    void WriteSettings(const std::string& language) {
        WriteFileBytes(m_dataDirectory / "xml" / "framework.xml", FrameworkSettings(language));
        // Clears the cache so the new file is read again. The check avoids creating the loader
        // singleton only to clear it.
        if (SingletonHolderT<ResourceLoader>::IsAlive()) ResourceLoader::Instance().ClearCache();
    }

    // Reads the Language child of the player's framework data, giving an empty string when there
    // is none.
    static std::string StoredLanguage(const Player& player) {
        PlayerDataFile data(player, L"framework");
        return NarrowString(data->GetChildText(L"Language", L""));
    }

    static void StoreLanguage(const Player& player, const std::string& id) {
        PlayerDataFile data(player, L"framework");
        SetChildElementText(*data.GetRoot(), L"Language", WidenString(id));
        data.Save();
    }

    static RefCounterPtr<Player> Create(const std::wstring& name) {
        RefCounterPtr<Player> player;
        PlayerManager::Instance().CreatePlayer(name, player);
        return player;
    }

    test::UserDataSandbox m_sandbox;
    fs::path m_dataDirectory;
};

TEST_F(PersistLocaleTest, ReadsTheLanguageSettings) {
    struct Case {
        const char* what;
        std::string settings;
        std::vector<std::string> languages;
        std::string standard;
        bool enabled;
    };
    // When Active is missing the choice is enabled. When StandardLanguage is missing or empty the
    // standard is EN. When Languages is missing the list is empty.
    const Case cases[] = {
        {"full",
         "<Active>true</Active><StandardLanguage>DE</StandardLanguage><Languages>EN, DE ,FR</Languages>",
         {"EN", "DE", "FR"},
         "DE",
         true},
        {"defaults", "<Other>x</Other>", {}, "EN", true},
        {"choice disabled", "<Active>false</Active><Languages>DE</Languages>", {"DE"}, "EN", false},
        {"empty standard language", "<StandardLanguage></StandardLanguage>", {}, "EN", true},
    };
    impl::PersistLocaleImpl persistence(Utf8ToWide(kLanguageSettingsPath));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.settings);
        // The list is filled with "stale" and enabled starts as false, so the checks show that
        // ReadConfiguration replaces the list and sets the defaults itself.
        std::vector<std::string> languages{"stale"};
        std::string standard;
        bool enabled = false;
        persistence.ReadConfiguration(languages, standard, enabled);
        EXPECT_EQ(languages, c.languages);
        EXPECT_EQ(standard, c.standard);
        EXPECT_EQ(enabled, c.enabled);
    }

    // The settings element is required.
    WriteFileBytes(m_dataDirectory / "xml" / "framework.xml", "<framework><Screens /></framework>");
    ResourceLoader::Instance().ClearCache();
    std::vector<std::string> languages;
    std::string standard;
    bool enabled = false;
    EXPECT_THROW(persistence.ReadConfiguration(languages, standard, enabled), Exception);
}

TEST_F(PersistLocaleTest, RestoreUsesTheActivePlayersLanguage) {
    RefCounterPtr<Player> anna = Create(L"Anna");
    StoreLanguage(*anna, "DE");
    // The active player is set before Restore, so Restore reads Anna's stored DE.
    PlayerManager::Instance().SetActivePlayer(anna);

    impl::PersistLocaleImpl persistence(Utf8ToWide(kLanguageSettingsPath));
    Locale& locale = Locale::Instance();
    locale.Restore(persistence);
    EXPECT_EQ(locale.GetActiveId(), "DE");
    EXPECT_TRUE(locale.IsStored());
    EXPECT_EQ(ResourceLoader::Instance().GetLanguageId(), L"DE");
}

TEST_F(PersistLocaleTest, CommitsAreStoredForTheActivePlayer) {
    impl::PersistLocaleImpl persistence(Utf8ToWide(kLanguageSettingsPath));
    Locale& locale = Locale::Instance();
    locale.Restore(persistence);
    // The default active player has no framework data yet, so the language comes from the standard
    // EN and nothing counts as stored.
    const Player& active = *PlayerManager::Instance().GetActivePlayer();
    EXPECT_FALSE(locale.IsStored());
    EXPECT_FALSE(PlayerDataExists(active, L"framework"));

    // Previewing writes nothing; the first commit stores the choice.
    locale.StepLanguage(1);
    EXPECT_FALSE(PlayerDataExists(active, L"framework"));
    locale.CommitLanguage(false);
    EXPECT_EQ(StoredLanguage(active), "DE");

    // A new player starts with the language in use.
    RefCounterPtr<Player> anna = Create(L"Anna");
    EXPECT_EQ(StoredLanguage(*anna), "DE");
}

// On a full disk the choice cannot be stored: it holds for the run and is logged, and the program goes on.
TEST_F(PersistLocaleTest, AChoiceThatCannotBeStoredHoldsForTheRun) {
    impl::PersistLocaleImpl persistence(Utf8ToWide(kLanguageSettingsPath));
    Locale& locale = Locale::Instance();
    locale.Restore(persistence);
    const Player& active = *PlayerManager::Instance().GetActivePlayer();
    test::LogRecorder log;
    {
        // A size limit of 0 makes every write fail, yet the commit must not throw.
        test::ScopedFileSizeLimit full(0);
        locale.StepLanguage(1);
        EXPECT_NO_THROW(locale.CommitLanguage(false));
    }
    // DE stays active and in the loader for this run, although no data file was written.
    EXPECT_EQ(locale.GetActiveId(), "DE");
    EXPECT_EQ(ResourceLoader::Instance().GetLanguageId(), L"DE");
    EXPECT_FALSE(PlayerDataExists(active, L"framework"));
    EXPECT_TRUE(log.Contains("Language choice cannot be saved, it holds for this run: DE"));
}

TEST_F(PersistLocaleTest, SwitchingPlayersSwitchesLanguages) {
    RefCounterPtr<Player> anna = Create(L"Anna");
    RefCounterPtr<Player> ben = Create(L"Ben");
    StoreLanguage(*anna, "FR");
    // Ben's framework data is deleted, so he has no stored choice.
    DeletePlayerData(*ben, L"framework");

    impl::PersistLocaleImpl persistence(Utf8ToWide(kLanguageSettingsPath));
    Locale& locale = Locale::Instance();
    locale.Restore(persistence);
    // The default player has no stored choice, so Restore falls back to the standard EN.
    EXPECT_EQ(locale.GetActiveId(), "EN");

    // Making Anna active switches the Locale to her stored FR without touching her file.
    PlayerManager::Instance().SetActivePlayer(anna);
    EXPECT_EQ(locale.GetActiveId(), "FR");
    EXPECT_EQ(ResourceLoader::Instance().GetLanguageId(), L"FR");
    EXPECT_EQ(StoredLanguage(*anna), "FR");

    // A player without a stored choice keeps the language in use.
    PlayerManager::Instance().SetActivePlayer(ben);
    EXPECT_EQ(locale.GetActiveId(), "FR");
    // Switching to Ben does not write the language in use into his data.
    EXPECT_EQ(StoredLanguage(*ben), "");
}

TEST_F(PersistLocaleTest, DisabledChoiceIgnoresStoredLanguagesOnSwitch) {
    // Active is false, so the choice is disabled for this test.
    WriteSettings("<Active>false</Active><StandardLanguage>EN</StandardLanguage><Languages>EN,DE</Languages>");
    RefCounterPtr<Player> anna = Create(L"Anna");
    StoreLanguage(*anna, "DE");

    impl::PersistLocaleImpl persistence(Utf8ToWide(kLanguageSettingsPath));
    Locale& locale = Locale::Instance();
    locale.Restore(persistence);
    PlayerManager::Instance().SetActivePlayer(anna);
    // Anna's stored DE is ignored on the switch, and both the Locale and the loader stay on EN.
    EXPECT_EQ(locale.GetActiveId(), "EN");
    EXPECT_EQ(ResourceLoader::Instance().GetLanguageId(), L"EN");
}

} // namespace
} // namespace vux
