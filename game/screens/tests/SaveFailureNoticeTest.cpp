// The reason a game cannot be saved or loaded, as the player is told it: the folder's files named by their names
// alone.
#include <gtest/gtest.h>

#include <string>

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

TEST(SaveFailureNoticeTest, AGameThatDoesNotLoadIsToldWithItsFileNamedAndWhereTheGameGoesOn) {
    const std::wstring folder = L"/home/nora/.local/share/Bayvane Team/Bayvane/UserData/5EB1A3C4";
    const std::wstring reason =
        L"Error parsing XML. Stream \"" + folder + L"/game.dat\" at Line 227, Column 26. Failed to read Element name";
    EXPECT_EQ(DescribeLoadFailure(reason, folder, L"The game continues from the start of level 2."),
              L"Game state cannot be loaded, the data format has changed.\n"
              L"Error parsing XML. Stream \"game.dat\" at Line 227, Column 26. Failed to read Element name\n"
              L"The game continues from the start of level 2.");
    // The log keeps the whole path.
    EXPECT_NE(DescribeLoadFailure(reason, std::wstring(), L"").find(folder + L"/game.dat"), std::wstring::npos);
}

} // namespace
} // namespace Tidewell
