// Tests of the crash monitor: the guard file's content and life, its log lines and unwritable places
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Conversions.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/UserDataSandbox.h"
#include "runtime/crash/CrashMonitor.h"

namespace {

namespace fs = std::filesystem;
using vux::CrashMonitor;
using vux::test::ReadFileBytes;
using vux::test::WriteFileBytes;

// The log lines below are as the recorder gives them, level tag first, with 0 or 1 for whether the
// previous run crashed.
const std::string kGuardText = "If you see this file then program is either running or stopped incorrectly.";
const std::string kStarting = "(Info) Crash monitor starting.";
const std::string kStartedClean = "(Info) Crash monitor started. Previous run crashed: 0.";
const std::string kStartedAfterCrash = "(Info) Crash monitor started. Previous run crashed: 1.";
const std::string kStopped = "(Info) Crash monitor stopped.";

class CrashMonitorTest : public ::testing::Test {
protected:
    // Each test gets a fresh per-user location from the sandbox, so the guard starts absent unless
    // a test writes it.
    fs::path Guard() const { return sandbox.GetLocation() / "ProgramData" / "RunGuard"; }

    vux::test::UserDataSandbox sandbox;
    // After the sandbox: the storage's own lines are not recorded.
    vux::test::LogRecorder log;
};

TEST_F(CrashMonitorTest, GuardPathIsInTheProgramDataFolder) {
    EXPECT_EQ(vux::GetRunGuardPath(), vux::Utf8ToWide(Guard().string()));
}

TEST_F(CrashMonitorTest, FirstStartCreatesTheFoldersAndWritesTheGuardOnce) {
    // The location does not exist yet, so Start has to create every folder on the way to the
    // guard.
    ASSERT_FALSE(fs::exists(sandbox.GetLocation()));
    CrashMonitor& monitor = CrashMonitor::Instance();
    monitor.Start();
    EXPECT_TRUE(monitor.IsRunning());
    EXPECT_FALSE(monitor.PreviousRunCrashed());
    EXPECT_EQ(ReadFileBytes(Guard()), kGuardText);
    // 75 is the length of kGuardText, so nothing such as a line end follows the text.
    EXPECT_EQ(ReadFileBytes(Guard()).size(), 75u);

    // A second start neither rewrites the guard nor logs.
    WriteFileBytes(Guard(), "changed");
    monitor.Start();
    EXPECT_EQ(ReadFileBytes(Guard()), "changed");
    EXPECT_FALSE(monitor.PreviousRunCrashed());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kStarting, kStartedClean}));
}

TEST_F(CrashMonitorTest, GuardLeftByAnEarlierRunMeansItCrashed) {
    // Any file at the guard's path before Start counts as a crash, whatever its content; Start
    // then writes its own text over it.
    WriteFileBytes(Guard(), "left behind");
    CrashMonitor& monitor = CrashMonitor::Instance();
    monitor.Start();
    EXPECT_TRUE(monitor.PreviousRunCrashed());
    EXPECT_EQ(ReadFileBytes(Guard()), kGuardText);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kStarting, kStartedAfterCrash}));
}

TEST_F(CrashMonitorTest, StopDeletesTheGuardOnceAndTheNextStartIsClean) {
    CrashMonitor& monitor = CrashMonitor::Instance();
    WriteFileBytes(Guard(), "left behind");
    monitor.Start();
    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
    EXPECT_FALSE(monitor.PreviousRunCrashed());
    EXPECT_FALSE(fs::exists(Guard()));
    // A second Stop adds no line, as the three-line log below shows.
    monitor.Stop();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kStarting, kStartedAfterCrash, kStopped}));

    // Cleared so that only the restart's lines are compared.
    log.Clear();
    monitor.Start();
    EXPECT_FALSE(monitor.PreviousRunCrashed());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kStarting, kStartedClean}));
}

TEST_F(CrashMonitorTest, AStoppedMonitorLeavesAnEarlierGuardInPlace) {
    WriteFileBytes(Guard(), "left behind");
    // Stop without a Start touches neither the guard nor the log.
    CrashMonitor::Instance().Stop();
    EXPECT_EQ(ReadFileBytes(Guard()), "left behind");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CrashMonitorTest, AGuardThatCannotBeDeletedIsAWarningAndCountsAsACrashNextTime) {
    // A folder in the guard's place can be neither written nor unlinked.
    fs::create_directories(Guard() / "inside");
    CrashMonitor& monitor = CrashMonitor::Instance();
    // The folder occupies the guard's path, so Start reports a crash just as it would for a file.
    monitor.Start();
    EXPECT_TRUE(monitor.PreviousRunCrashed());
    log.Clear();
    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    const std::string warning = "(Warning) Crash monitor stopped, but guard file not deleted. Error: ";
    // rfind at position 0 checks that the line starts with the warning; the error text after it is
    // not compared.
    EXPECT_EQ(lines.back().rfind(warning, 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("RunGuard"), std::string::npos) << "the message names the file: " << lines.back();
    EXPECT_FALSE(log.Contains(kStopped));

    log.Clear();
    monitor.Start();
    // The folder is still there, so the next Start takes it for a crash again.
    EXPECT_TRUE(monitor.PreviousRunCrashed());
}

// Places where the guard cannot be written: the run starts all the same,
// nothing is written, and the next start does not take it for a crash.
struct UnwritableCase {
    const char* name;
    // Made a plain file, relative to the folder that holds the storage location.
    const char* fileInTheWay;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class CrashMonitorUnwritableTest : public CrashMonitorTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(CrashMonitorUnwritableTest, StartGoesOnWithoutAGuard) {
    // A plain file at this place blocks creating the guard's folders below it.
    const fs::path inTheWay = sandbox.GetLocation().parent_path() / GetParam().fileInTheWay;
    WriteFileBytes(inTheWay, "not a folder");
    CrashMonitor& monitor = CrashMonitor::Instance();
    // The failed write must neither throw nor be taken as a crash, and the start is still logged
    // as clean.
    ASSERT_NO_THROW(monitor.Start());
    EXPECT_TRUE(monitor.IsRunning());
    EXPECT_FALSE(monitor.PreviousRunCrashed());
    EXPECT_FALSE(fs::exists(Guard()));
    EXPECT_TRUE(log.Contains(kStartedClean));

    monitor.Stop();
    // With the file gone, a new Start creates the folders and the guard; no guard was left behind,
    // so no crash is reported.
    fs::remove(inTheWay);
    log.Clear();
    monitor.Start();
    EXPECT_FALSE(monitor.PreviousRunCrashed());
    EXPECT_EQ(ReadFileBytes(Guard()), kGuardText);
}

const UnwritableCase kUnwritableCases[] = {
    {"ProgramDataIsAFile", "People/ProgramData"},
    {"StorageFolderIsAFile", "People"},
};

// Test names take the case's name field, which PrintTo also prints on failure.
INSTANTIATE_TEST_SUITE_P(Places, CrashMonitorUnwritableTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
