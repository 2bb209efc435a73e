// The reason a game cannot be saved or loaded, as the player is told it: the folder's files named by their names
// alone, and what happened to a game that does not load, in each language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FrameworkSingleton.h"
#include "core/PlayerData.h"
#include "core/ResourceLoader.h"
#include "core/testing/DataFixture.h"
#include "game/screens/SaveFailureNotice.h"

namespace Tidewell {
namespace {

TEST(SaveFailureNoticeTest, TheReasonNamesTheFoldersFilesByTheirNamesAlone) {
    const std::wstring folder = L"/home/nora/.local/share/Bayvane Team/Bayvane/UserData/5EB1A3C4";
    struct Case {
        std::wstring reason;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"Error opening stream \"" + folder + L"/game.dat.tmp\". Read-only file system.",
         L"Error opening stream \"game.dat.tmp\". Read-only file system."},
        {L"Cannot rename \"" + folder + L"/game.dat.tmp\" to \"" + folder + L"/game.dat\".",
         L"Cannot rename \"game.dat.tmp\" to \"game.dat\"."},
        // A file elsewhere, and a folder whose name only begins alike, keep their whole paths.
        {L"Error writing \"/tmp/x/game.dat\". No space left on device.",
         L"Error writing \"/tmp/x/game.dat\". No space left on device."},
        {L"Error writing \"" + folder + L"X/game.dat\".", L"Error writing \"" + folder + L"X/game.dat\"."},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenStateFileReason(c.reason, folder), c.expected);
}

// On the product's text tables, in each language.
class LoadFailureTextTest : public vux::test::ProgramFolderTest {
protected:
    LoadFailureTextTest() {
        std::filesystem::create_directory_symlink(BAYVANE_SOURCE_DATA_DIR, m_program.Path("product"));
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/product</DataDirectory></ResourceLoader>");
        ResetLoader();
    }
    ~LoadFailureTextTest() override { vux::DestroyAllSingletons(); }
};

// What the player is told when the saved game does not load: what happened (a damaged or unreadable file, or one
// of another version), the reason with the file named alone, and where the game goes on, in the game's language.
TEST_F(LoadFailureTextTest, AGameThatDoesNotLoadIsToldWhatHappenedInTheGamesLanguage) {
    const std::wstring folder = L"/home/nora/.local/share/Bayvane Team/Bayvane/UserData/5EB1A3C4";
    const vux::Exception damaged(L"Error parsing XML. Stream \"" + folder +
                                 L"/game.dat\" at Line 227, Column 26. Failed to read Element name");
    const vux::Exception unopened(L"Error opening stream \"" + folder + L"/game.dat\". Permission denied.");
    const vux::PlayerDataFormatError otherVersion(L"Unsupported player data format version \"" + folder +
                                                  L"/game.dat\". Version=2.");
    // Read, but refused by the game.
    const vux::Exception refused(L"XML node error: PlayActor/Tasks/Task. Missing or invalid child: TaskId");
    const struct {
        const wchar_t* language;
        const vux::Exception* error;
        const wchar_t* resumedFrom;
        std::wstring kept; // where the file that failed is kept; empty: nowhere
        std::wstring expected;
    } cases[] = {
        {L"EN", &damaged, L"level", L"",
         L"The saved game cannot be read: its file is damaged or cannot be opened.\n"
         L"Error parsing XML. Stream \"game.dat\" at Line 227, Column 26. Failed to read Element name\n"
         L"The game goes on from the beginning of 1932."},
        {L"EN", &unopened, L"decade_2", L"",
         L"The saved game cannot be read: its file is damaged or cannot be opened.\n"
         L"Error opening stream \"game.dat\". Permission denied.\n"
         L"The game goes on from the beginning of the last decade reached, in 1932."},
        {L"EN", &otherVersion, L"", L"",
         L"The saved game was written by another version of the game, in a format this one cannot read.\n"
         L"Unsupported player data format version \"game.dat\". Version=2.\n"
         L"A new game starts."},
        {L"DE", &damaged, L"level", L"",
         L"Das gespeicherte Spiel kann nicht gelesen werden: Seine Datei ist beschädigt oder lässt sich nicht "
         L"öffnen.\n"
         L"Error parsing XML. Stream \"game.dat\" at Line 227, Column 26. Failed to read Element name\n"
         L"Das Spiel geht am Anfang des Jahres 1932 weiter."},
        {L"DE", &otherVersion, L"decade_2", L"",
         L"Das gespeicherte Spiel wurde von einer anderen Version des Spiels geschrieben, in einem Format, das diese "
         L"nicht lesen kann.\n"
         L"Unsupported player data format version \"game.dat\". Version=2.\n"
         L"Das Spiel geht am Anfang des zuletzt erreichten Jahrzehnts weiter, im Jahr 1932."},
        {L"DE", &unopened, L"", L"",
         L"Das gespeicherte Spiel kann nicht gelesen werden: Seine Datei ist beschädigt oder "
         L"lässt sich nicht öffnen.\n"
         L"Error opening stream \"game.dat\". Permission denied.\n"
         L"Ein neues Spiel beginnt."},
        {L"EN", &refused, L"level", folder + L"/game.dat.bad",
         L"The saved game cannot be read: its file is damaged or cannot be opened.\n"
         L"XML node error: PlayActor/Tasks/Task. Missing or invalid child: TaskId\n"
         L"Its file is kept as game.dat.bad.\n"
         L"The game goes on from the beginning of 1932."},
        {L"DE", &refused, L"", folder + L"/game.dat.bad.1",
         L"Das gespeicherte Spiel kann nicht gelesen werden: Seine Datei ist beschädigt oder "
         L"lässt sich nicht öffnen.\n"
         L"XML node error: PlayActor/Tasks/Task. Missing or invalid child: TaskId\n"
         L"Seine Datei bleibt als game.dat.bad.1 erhalten.\n"
         L"Ein neues Spiel beginnt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vux::WideToUtf8(std::wstring(c.language) + L" " + c.resumedFrom + L" " + c.error->GetMessage()));
        vux::ResourceLoader::Instance().SetLanguageId(c.language);
        const std::wstring told =
            DescribeLoadFailure(c.error->GetMessage(), folder, DescribeWhereGameGoesOn(c.resumedFrom, 1932),
                                KindOfLoadFailure(*c.error), c.kept);
        EXPECT_EQ(vux::WideToUtf8(told), vux::WideToUtf8(c.expected));
        // The log keeps the whole path.
        EXPECT_NE(DescribeLoadFailure(c.error->GetMessage(), std::wstring(), L"", KindOfLoadFailure(*c.error), c.kept)
                      .find(folder + L"/game.dat"),
                  std::wstring::npos);
    }
}

} // namespace
} // namespace Tidewell
