// The reason a game cannot be saved, as the player is told it: the folder's files named by their names alone.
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
    for (const Case& c : cases) EXPECT_EQ(ShortenSaveFailureReason(c.reason, folder), c.expected);
}

} // namespace
} // namespace Tidewell
