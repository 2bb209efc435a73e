// Tests of the debug log: nothing while off, file contents, channels, rotation and unwritable places
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "core/ApplicationDataStorage.h"
#include "core/DebugLog.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/testing/ProgramSandbox.h"

namespace {

namespace fs = std::filesystem;
using vux::test::ProgramSandbox;

// The date, time and seconds of each line prefix become "@".
std::string WithoutTimes(const std::string& text) {
    // The pattern matches two-digit date and time fields, then a number with exactly six decimals
    // and a space; regex_replace rewrites every match, so each line's prefix becomes "@ " and the
    // expected texts below stay fixed.
    static const std::regex prefix(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d \d+\.\d{6} )");
    return std::regex_replace(text, prefix, "@ ");
}

// Each test gets a fresh ProgramSandbox. The helpers resolve paths under
// bin/Bayvane.ApplicationData, the storage folder beside the program while no other location is
// set.
class DebugLogTest : public ::testing::Test {
protected:
    // An empty relative path yields the storage folder itself, which lets a test check that the
    // folder was never made.
    std::string Beside(const std::string& relative) const {
        return sandbox.dir.Str("bin/Bayvane.ApplicationData/" + relative);
    }
    std::string ReadBeside(const std::string& relative) const {
        return sandbox.dir.Read("bin/Bayvane.ApplicationData/" + relative);
    }
    void WriteBeside(const std::string& relative, const std::string& content) const {
        // Parent folders are made first, so nested files such as ProgramLog/Current/vux1-debug.log
        // can be planted before the log has created any folder.
        fs::create_directories(fs::path(Beside(relative)).parent_path());
        sandbox.dir.Write("bin/Bayvane.ApplicationData/" + relative, content);
    }

    ProgramSandbox sandbox;
};

// While logging is off, channels discard their input and the storage folder is not created. A file
// planted in Current stays as it is and no Previous folder appears, so rotation needs logging to
// be enabled before a line is written.
TEST_F(DebugLogTest, NothingOnDiskWhileOff) {
    // Creating the instance alone must not enable the log or touch the disk.
    vux::DebugLog::Instance();
    vux::LogChannel& channel = vux::Log(vux::LogInfo);
    channel << "dropped";
    EXPECT_TRUE(channel.IsDiscarding());
    // A named channel with a numeric level discards just like the default channel.
    EXPECT_TRUE(vux::GetLogChannel("sound-debug", 2).IsDiscarding());
    EXPECT_FALSE(fs::exists(Beside("")));

    WriteBeside("ProgramLog/Current/vux1-debug.log", "last run");
    vux::Log(vux::LogError) << "still dropped";
    // Tearing down log and storage closes any open file, so any pending output would show in the
    // checks that follow.
    sandbox.ResetLogAndStorage();
    EXPECT_EQ(ReadBeside("ProgramLog/Current/vux1-debug.log"), "last run");
    EXPECT_FALSE(fs::exists(Beside("ProgramLog/Previous")));
}

// Header lines set before enabling come first, then a "Log file:" line with the file's name and a
// blank line, then the entries, then two closing lines. Lines end in CRLF and the last one has
// none. Wide text is stored as UTF-8, so é becomes the bytes C3 A9. Level 7 has no tag, which
// leaves two blanks after "@". Doubles print with six decimals and true prints as 1.
TEST_F(DebugLogTest, FileHoldsBannerHeaderEntriesAndClosingLine) {
    vux::DebugLog& log = vux::DebugLog::Instance();
    log.SetHeaderLines({L"Bayvane 1.0 started"});
    log.SetEnabled(true);
    vux::Log(vux::LogInfo) << L"first entry \u00e9";
    vux::Log(7) << "no tag " << 2.5 << ' ' << true << ' ' << 42;
    vux::Log(vux::LogWarning) << "w";
    vux::Log(vux::LogException) << "e";
    vux::Log(vux::LogError) << "r";
    sandbox.ResetLogAndStorage();

    const std::string text = ReadBeside("ProgramLog/Current/vux1-debug.log");
    // The raw text is checked first and anchored at its start, so the prefix format itself is
    // tested before WithoutTimes hides it.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d \d+\.\d{6} \(Info\) Bayvane)")))
        << text;
    EXPECT_EQ(WithoutTimes(text),
              "@ (Info) Bayvane 1.0 started\r\n"
              "@ (Info) Log file: vux1-debug\r\n"
              "\r\n"
              "@ (Info) first entry \xc3\xa9\r\n"
              "@  no tag 2.500000 1 42\r\n"
              "@ (Warning) w\r\n"
              "@ (Exception) e\r\n"
              "@ (Error) r\r\n"
              "@ (Info) DebugLog stopped.\r\n"
              "@ (Info) Log file closed.");
}

// A named channel writes to a file named after the channel, with its own "Log file:" line and a
// closing line. The header lines and "DebugLog stopped." appear only in vux1-debug.log, and
// entries from the two channels never mix.
TEST_F(DebugLogTest, EachChannelHasItsOwnFileAndHeader) {
    vux::DebugLog& log = vux::DebugLog::Instance();
    log.SetEnabled(true);
    vux::Log(vux::LogInfo) << "a";
    vux::GetLogChannel("absent-images", vux::LogWarning) << "missing.png";
    vux::Log(vux::LogInfo) << "b";
    sandbox.ResetLogAndStorage();

    EXPECT_EQ(WithoutTimes(ReadBeside("ProgramLog/Current/absent-images.log")),
              "@ (Info) Log file: absent-images\r\n\r\n@ (Warning) missing.png\r\n@ (Info) Log file closed.");
    EXPECT_EQ(WithoutTimes(ReadBeside("ProgramLog/Current/vux1-debug.log")),
              "@ (Info) Log file: vux1-debug\r\n\r\n@ (Info) a\r\n@ (Info) b\r\n@ (Info) DebugLog stopped.\r\n"
              "@ (Info) Log file closed.");
}

// The first line written after enabling rotates the folders. Files in Current replace same-named
// files in Previous, anything else in Previous (here crash.dmp) is removed, and Current keeps no
// file for a channel that has not written this run. GetProgramLogFolder(0) is Current and
// GetProgramLogFolder(1) is Previous.
TEST_F(DebugLogTest, FirstLineMovesLastRunToPrevious) {
    WriteBeside("ProgramLog/Current/vux1-debug.log", "last run");
    WriteBeside("ProgramLog/Current/sound-debug.log", "last run sounds");
    WriteBeside("ProgramLog/Previous/vux1-debug.log", "run before last");
    WriteBeside("ProgramLog/Previous/crash.dmp", "old crash");
    vux::DebugLog::Instance().SetEnabled(true);
    vux::Log(vux::LogInfo) << "this run";

    EXPECT_EQ(ReadBeside("ProgramLog/Previous/vux1-debug.log"), "last run");
    EXPECT_EQ(ReadBeside("ProgramLog/Previous/sound-debug.log"), "last run sounds");
    EXPECT_FALSE(fs::exists(Beside("ProgramLog/Previous/crash.dmp")));
    EXPECT_FALSE(fs::exists(Beside("ProgramLog/Current/sound-debug.log")));
    EXPECT_EQ(vux::DebugLog::Instance().GetProgramLogFolder(1),
              sandbox.dir.Wide("bin/Bayvane.ApplicationData/ProgramLog/Previous"));
    EXPECT_EQ(vux::DebugLog::Instance().GetProgramLogFolder(0),
              sandbox.dir.Wide("bin/Bayvane.ApplicationData/ProgramLog/Current"));
    // A line reaches the disk when the next one begins or the file closes.
    sandbox.ResetLogAndStorage();
    // The check comes only after the reset because the line stays pending until the file closes.
    EXPECT_NE(ReadBeside("ProgramLog/Current/vux1-debug.log").find("this run"), std::string::npos);
}

// With no Current folder present, nothing is kept. The whole ProgramLog folder is cleared,
// including stray files and Previous, and only the new Current file is left.
TEST_F(DebugLogTest, WithoutCurrentFolderTheWholeLogFolderIsCleared) {
    WriteBeside("ProgramLog/Previous/vux1-debug.log", "stale");
    WriteBeside("ProgramLog/stray.txt", "stray");
    vux::DebugLog::Instance().SetEnabled(true);
    vux::Log(vux::LogInfo) << "this run";

    EXPECT_FALSE(fs::exists(Beside("ProgramLog/Previous")));
    EXPECT_FALSE(fs::exists(Beside("ProgramLog/stray.txt")));
    EXPECT_TRUE(fs::exists(Beside("ProgramLog/Current/vux1-debug.log")));
}

// Setting a storage location closes the files in the old place, each with "Log file closed." but
// without "DebugLog stopped.". The next line then rotates within the new place, moving its
// per-user last run to Previous. The new file's first entry records the change with the full new
// path.
TEST_F(DebugLogTest, LocationChangeClosesFilesAndRotatesInTheNewPlace) {
    const std::string newPlace = "share/Company/Project/ProgramLog/";
    fs::create_directories(sandbox.dir.Str(newPlace + "Current"));
    sandbox.dir.Write(newPlace + "Current/vux1-debug.log", "last run, per user");

    vux::DebugLog::Instance().SetEnabled(true);
    vux::Log(vux::LogInfo) << "before";
    vux::ApplicationDataStorage::Instance().SetLocation(L"Company", L"Project");
    vux::Log(vux::LogInfo) << "after";

    // The old file is already complete before the reset, which shows that the location change
    // itself closed it.
    const std::string oldFile = WithoutTimes(ReadBeside("ProgramLog/Current/vux1-debug.log"));
    EXPECT_EQ(oldFile, "@ (Info) Log file: vux1-debug\r\n\r\n@ (Info) before\r\n@ (Info) Log file closed.");
    EXPECT_EQ(sandbox.dir.Read(newPlace + "Previous/vux1-debug.log"), "last run, per user");
    sandbox.ResetLogAndStorage();
    EXPECT_EQ(WithoutTimes(sandbox.dir.Read(newPlace + "Current/vux1-debug.log")),
              "@ (Info) Log file: vux1-debug\r\n\r\n"
              "@ (Info) Application data storage location changed: " +
                  sandbox.dir.Str("share/Company/Project") +
                  "\r\n@ (Info) after\r\n@ (Info) DebugLog stopped.\r\n@ (Info) Log file closed.");
}

TEST_F(DebugLogTest, UnwritableLocationNeitherCrashesNorRecurses) {
    // The storage folder would lie below a plain file: no folder can be made.
    sandbox.dir.Write("blocker", "a file");
    // The sandbox moves the program below the plain file "blocker", so its storage folder cannot
    // be created.
    sandbox.MoveProgram("blocker/Bayvane");
    vux::DebugLog::Instance().SetEnabled(true);
    vux::Log(vux::LogInfo) << "lost";
    vux::GetLogChannel("sound-debug", vux::LogError) << "lost too";
    // An Exception logs itself when it is created, so this sends a failing write through the
    // exception path as well. The test passes if every call returns and the blocker file is
    // unchanged.
    const vux::Exception failure(L"logged while the log cannot write");
    vux::Log(vux::LogInfo) << "still running";
    sandbox.ResetLogAndStorage();
    EXPECT_EQ(sandbox.dir.Read("blocker"), "a file");
}

} // namespace
