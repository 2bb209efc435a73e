// The words that tell the player a game cannot be saved: the reason, then the folder, each path said once.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/SaveFailureNotice.h"

namespace Tidewell {
namespace {

// The lines after the first (the data's own sentence).
std::wstring ReasonAndFolder(const std::wstring& text) { return text.substr(text.find(L'\n') + 1); }

TEST(SaveFailureNoticeTest, TheReasonNamesTheFoldersFilesByTheirNamesAndTheFolderFollowsOnItsOwnLine) {
    const std::wstring folder = L"/home/nora/.local/share/Bayvane Team/Bayvane/UserData/5EB1A3C4";
    struct Case {
        std::wstring reason;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"Error opening stream \"" + folder + L"/game.dat.tmp\". Read-only file system.",
         L"Error opening stream \"game.dat.tmp\". Read-only file system.\n" + folder},
        {L"Cannot rename \"" + folder + L"/game.dat.tmp\" to \"" + folder + L"/game.dat\".",
         L"Cannot rename \"game.dat.tmp\" to \"game.dat\".\n" + folder},
        // A file elsewhere, and a folder whose name only begins alike, keep their whole paths.
        {L"Error writing \"/tmp/x/game.dat\". No space left on device.",
         L"Error writing \"/tmp/x/game.dat\". No space left on device.\n" + folder},
        {L"Error writing \"" + folder + L"X/game.dat\".", L"Error writing \"" + folder + L"X/game.dat\".\n" + folder},
    };
    for (const Case& c : cases) EXPECT_EQ(ReasonAndFolder(DescribeSaveFailure(c.reason, folder)), c.expected);
}

} // namespace
} // namespace Tidewell
