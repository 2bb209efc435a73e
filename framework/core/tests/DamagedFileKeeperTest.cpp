// Tests of keeping damaged files aside: numbering, the bound, gaps and failures that lose nothing
#include "core/Conversions.h"
#include "core/DamagedFileKeeper.h"
#include "core/Exception.h"
#include "core/SafeFileWriter.h"

#include "../testing/LogRecorder.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vux {
namespace {

namespace fs = std::filesystem;

// The folder's files by name with their content.
std::map<std::string, std::string> Files(const bayvane::test::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        files[entry.path().filename().string()] = folder.Read(entry.path().filename().string());
    return files;
}

std::string CopyName(int copy) { return copy == 0 ? "game.dat.bad" : "game.dat.bad." + std::to_string(copy); }

// Each damage in turn is kept as ".bad"; what was kept before moves one number up, up to the first gap.
TEST(DamagedFileKeeperTest, EveryDamagedFileIsKeptNewestFirst) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> before; // besides "game.dat" = "new"
        std::map<std::string, std::string> after;
    };
    const Case cases[] = {
        {"first damage", {}, {{"game.dat.bad", "new"}}},
        {"second damage", {{"game.dat.bad", "one"}}, {{"game.dat.bad", "new"}, {"game.dat.bad.1", "one"}}},
        {"third damage",
         {{"game.dat.bad", "two"}, {"game.dat.bad.1", "one"}},
         {{"game.dat.bad", "new"}, {"game.dat.bad.1", "two"}, {"game.dat.bad.2", "one"}}},
        {"a gap stops the shift",
         {{"game.dat.bad", "three"}, {"game.dat.bad.2", "one"}},
         {{"game.dat.bad", "new"}, {"game.dat.bad.1", "three"}, {"game.dat.bad.2", "one"}}},
        {"a free first number takes the new copy",
         {{"game.dat.bad.1", "one"}},
         {{"game.dat.bad", "new"}, {"game.dat.bad.1", "one"}}},
        {"other files untouched",
         {{"level.dat.bad", "level"}, {"game.dat.tmp", "tmp"}},
         {{"game.dat.bad", "new"}, {"level.dat.bad", "level"}, {"game.dat.tmp", "tmp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bayvane::test::TempFolder folder("bayvane-damaged");
        folder.Write("game.dat", "new");
        for (const auto& [name, content] : c.before) folder.Write(name, content);
        EXPECT_EQ(SetDamagedFileAside(folder.Wide("game.dat")), folder.Wide("game.dat.bad"));
        EXPECT_EQ(Files(folder), c.after);
    }
}

TEST(DamagedFileKeeperTest, PastTheBoundTheOldestCopyIsDroppedAndLogged) {
    bayvane::test::TempFolder folder("bayvane-damaged");
    // Copy n holds the text of damage number kMax - n: the highest number is the oldest.
    for (int copy = 0; copy < kMaxDamagedFileCopies; ++copy)
        folder.Write(CopyName(copy), std::to_string(kMaxDamagedFileCopies - copy));
    folder.Write("game.dat", "new");
    test::LogRecorder log;
    SetDamagedFileAside(folder.Wide("game.dat"));

    std::map<std::string, std::string> expected{{"game.dat.bad", "new"}};
    for (int copy = 1; copy < kMaxDamagedFileCopies; ++copy)
        expected[CopyName(copy)] = std::to_string(kMaxDamagedFileCopies - copy + 1);
    EXPECT_EQ(Files(folder), expected);
    EXPECT_EQ(expected.size(), static_cast<std::size_t>(kMaxDamagedFileCopies));
    EXPECT_TRUE(log.Contains("Oldest kept copy of a damaged file removed: " +
                             WideToUtf8(folder.Wide(CopyName(kMaxDamagedFileCopies - 1)))));
}

// A file that cannot be moved stays in its place; no copy is overwritten or lost.
TEST(DamagedFileKeeperTest, AFailedMoveThrowsNamingThePathAndLosesNothing) {
    bayvane::test::TempFolder folder("bayvane-damaged");
    folder.Write("game.dat.bad", "one");
    try {
        SetDamagedFileAside(folder.Wide("game.dat"));
        ADD_FAILURE() << "a missing file cannot be set aside";
    } catch (const Exception& e) {
        EXPECT_NE(WideToUtf8(e.GetMessage()).find(folder.Str("game.dat")), std::string::npos)
            << WideToUtf8(e.GetMessage());
    }
    const std::map<std::string, std::string> files = Files(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->second, "one");

    // A folder in the way of the oldest copy cannot be removed: the file stays where it was.
    bayvane::test::TempFolder full("bayvane-damaged");
    for (int copy = 0; copy < kMaxDamagedFileCopies - 1; ++copy) full.Write(CopyName(copy), std::to_string(copy));
    full.MakeFolder(CopyName(kMaxDamagedFileCopies - 1) + "/inside");
    full.Write("game.dat", "new");
    EXPECT_THROW(SetDamagedFileAside(full.Wide("game.dat")), Exception);
    EXPECT_EQ(full.Read("game.dat"), "new");
    for (int copy = 0; copy < kMaxDamagedFileCopies - 1; ++copy)
        EXPECT_EQ(full.Read(CopyName(copy)), std::to_string(copy));
}

// A file whose contents were refused is kept aside by whichever write replaces it, as long as it still holds the
// bytes that were refused; a file written anew since then is replaced as any other.
TEST(DamagedFileKeeperTest, ARefusedFileIsKeptAsideByTheWriteThatReplacesIt) {
    struct Case {
        const char* what;
        const char* before; // the file when it is written, after "refused" was noted
        std::map<std::string, std::string> after;
    };
    const Case cases[] = {
        {"still the refused bytes", "refused", {{"game.dat", "written"}, {"game.dat.bad", "refused"}}},
        {"changed since", "changed", {{"game.dat", "written"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bayvane::test::TempFolder folder("bayvane-refused");
        folder.Write("game.dat", "refused");
        NoteRefusedFile(folder.Wide("game.dat"), L"The saved game state game");
        folder.Write("game.dat", c.before);
        test::LogRecorder log;
        SafeFileWriter writer(folder.Wide("game.dat"));
        writer.GetStream().Write("written", 7);
        writer.Commit();
        EXPECT_EQ(Files(folder), c.after);
        const bool kept = c.after.count("game.dat.bad") != 0;
        EXPECT_EQ(log.Contains("The saved game state game holds what this program refused and is kept as \"" +
                               folder.Str("game.dat.bad") + "\""),
                  kept);
        EXPECT_EQ(WideToUtf8(TakeKeptCopyPath(folder.Wide("game.dat"))), kept ? folder.Str("game.dat.bad") : "");
        EXPECT_EQ(TakeKeptCopyPath(folder.Wide("game.dat")), L"") << "taken once";
    }
}

// A refused file that cannot be moved aside is not written over: the write fails and both stay as they were.
TEST(DamagedFileKeeperTest, ARefusedFileThatCannotBeKeptIsNotReplaced) {
    bayvane::test::TempFolder folder("bayvane-refused");
    for (int copy = 0; copy < kMaxDamagedFileCopies - 1; ++copy) folder.Write(CopyName(copy), std::to_string(copy));
    folder.MakeFolder(CopyName(kMaxDamagedFileCopies - 1) + "/inside");
    folder.Write("game.dat", "refused");
    NoteRefusedFile(folder.Wide("game.dat"), L"The saved game state game");
    {
        SafeFileWriter writer(folder.Wide("game.dat"));
        writer.GetStream().Write("written", 7);
        EXPECT_THROW(writer.Commit(), Exception);
    }
    EXPECT_EQ(folder.Read("game.dat"), "refused");
    EXPECT_FALSE(folder.Exists("game.dat.tmp"));
    // Still noted: a later write that can keep it does.
    fs::remove_all(folder.Path(CopyName(kMaxDamagedFileCopies - 1)));
    SafeFileWriter writer(folder.Wide("game.dat"));
    writer.GetStream().Write("written", 7);
    writer.Commit();
    EXPECT_EQ(folder.Read("game.dat"), "written");
    EXPECT_EQ(folder.Read("game.dat.bad"), "refused");
}

} // namespace
} // namespace vux
