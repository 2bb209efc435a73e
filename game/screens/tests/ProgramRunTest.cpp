// The whole program headless: from the command line through the main menu to the ordered tear-down.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>

#include "core/Conversions.h"
#include "core/Debug.h"
#include "display/testing/ContextFixture.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/ProgramMain.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "runtime/testing/ChildProcess.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "runtime/testing/ProgramFixture.h"
#include "screens/core/MessageDescription.h"

namespace Tidewell {
namespace {

// A write through a null pointer that the undefined-behaviour checks let through to the processor.
__attribute__((noinline, no_sanitize("undefined"))) void WriteThroughNull() {
    // Both volatile qualifiers make the load of the pointer and the store through it observable,
    // so neither can be removed; the store faults with SIGSEGV, which the fault test below waits
    // for in a child process.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// Each test builds the program's folder, registers callbacks on a headless platform for the
// screens it expects, runs the whole program through RunProgram, and then reads the debug log, the
// platform's trace or files in the per-user folder.
class ProgramRunTest : public vux::test::ProgramFixture {
protected:
    // The default data, copied into the program's folder, with "framework" settings changed by `replacements`
    // (pairs of texts).
    void WriteFixtureData(const std::vector<std::pair<std::string, std::string>>& replacements = {}) {
        const std::filesystem::path source = BAYVANE_SOURCE_DATA_DIR;
        std::filesystem::copy(
            source, ProgramFolder(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The settings are read from the source and not from the copy, so each replacement works
        // on the unchanged text; only the first match of each `from` is replaced, for example
        // {"a", "b"} turns "aa" into "ba".
        std::string framework = vux::test::ReadFileBytes(source / "xml" / "framework.xml");
        for (const auto& [from, to] : replacements) {
            const std::size_t at = framework.find(from);
            // A missing text ends this helper before the file is written, so the copied
            // framework.xml stays unchanged and the first-start answers are not registered.
            ASSERT_NE(at, std::string::npos) << from;
            framework.replace(at, from.size(), to);
        }
        WriteData("xml/framework.xml", framework);
        // The answers must be registered before any Run, because the headless platform only acts
        // on them while the program is running.
        test::ProductProgramTest::AnswerTheFirstStart(headless);
    }

    int Run(std::vector<const char*> arguments) {
        // The program name becomes argv[0], so Run({}) passes argc 1; the vector must outlive the
        // call because argv points into it.
        arguments.insert(arguments.begin(), "Bayvane");
        return RunProgram(static_cast<int>(arguments.size()), arguments.data(), headless.Platform());
    }

    // Escape in the main menu, and Yes to the question whether to leave.
    static void LeaveFromTheMenu(vux::test::HeadlessPlatform& platform) {
        // The Yes answer is registered before Escape is pressed, so it is already in place when
        // Escape opens the leave question.
        platform.WhenActive(test::kMainMenuPath, [&platform] {
            platform.Answer(test::kMessagePopupPath, vux::ModalResult(vux::MessageResultYes, std::wstring()));
            platform.PressKey(vux::KeyCodeEscape);
        });
    }

    // The per-user folder of the default data's company and project.
    std::filesystem::path Location() const { return UserFolder() / "Bayvane Team" / "Bayvane"; }

    // This is the platform shared by most tests; the command-line test makes a new one for each
    // case on the same per-user folder.
    vux::test::HeadlessPlatform headless;
};

TEST_F(ProgramRunTest, EscapeFromTheMainMenuEndsTheRunInOrder) {
    WriteFixtureData();
    LeaveFromTheMenu(headless);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({}), 0);
    // The wall time is only recorded and printed; no limit is checked.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("wall_seconds", std::to_string(seconds));
    std::printf("headless run from start to tear-down: %.3f s of wall time\n", seconds);

    const auto lines = DebugLogLines();
    const char* order[] = {
        "Game loop finished.",     "TidewellGame destroyed",
        "Game objects destroyed.", "UnsafeRun called successfully.",
        "Game safe run finished.", "Browsing URL on game exit: \"\"",
        "Crash monitor stopped.",  "RuntimeEnvironment shutdown. All framework object will be destroyed now.",
    };
    // Each search starts just after the previous match, so every line must appear and in this
    // order; a gap or a swap fails at the first line that is out of place.
    int at = 0;
    for (const char* line : order) {
        const int found = vux::test::FindLine(lines, line, at);
        ASSERT_GE(found, 0) << "\"" << line << "\" missing after line " << at;
        at = found + 1;
    }
    // FindLine gives a negative index when the line is absent.
    EXPECT_LT(vux::test::FindLine(lines, "URL browsed successfully."), 0) << "an empty address opens nothing";
    EXPECT_TRUE(headless.Trace().WasOpened(test::kMainMenuPath)) << headless.Trace().Text();
}

TEST_F(ProgramRunTest, CloseRequestFromTheMainMenuEndsTheRunWithStatusZero) {
    WriteFixtureData();
    // Closing the window asks no question, so no popup answer is needed.
    headless.WhenActive(test::kMainMenuPath, [&] { headless.CloseWindow(); });
    EXPECT_EQ(Run({}), 0);
    const auto lines = DebugLogLines();
    const int stop = vux::test::FindLine(lines, "Game loop will be stopped.");
    EXPECT_GE(stop, 0);
    // Searching from `stop` and expecting a larger index means the safe run ends after the stop.
    EXPECT_GT(vux::test::FindLine(lines, "Game safe run finished.", stop), stop);
}

TEST_F(ProgramRunTest, ARunThatAnErrorEndsEndsWithANonZeroStatus) {
    WriteFixtureData();
    // Without its ground map no game can be made: the error is shown and ends the run.
    std::filesystem::remove(ProgramFolder() / "xml" / "maps" / "Varno.xml");
    // The failure must surface as this exit status, not as 0 or a signal.
    EXPECT_EQ(Run({}), kExitAfterError);
    bool shown = false;
    for (const auto& line : DebugLogLines()) shown = shown || line.find("Varno") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST_F(ProgramRunTest, AFaultInTheGameLeavesTheLogLinesTheReportAndTheGuardAndEndsByTheSignal) {
    WriteFixtureData();
    headless.WhenActive(test::kMainMenuPath, [] { WriteThroughNull(); });
    // The fault would kill the test process, so the program runs in a child, and `status` is the
    // child's wait status.
    const int status = vux::test::RunInChild([&] { Run({}); });
    ASSERT_TRUE(WIFSIGNALED(status)) << vux::test::DescribeWaitStatus(status);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::filesystem::path location = Location();
    const auto lines = DebugLogLines();
    // The text must match the log line exactly, character for character.
    const int fault = vux::test::FindLine(lines, "(Error) Unhadled structured exception happened during UnsafeRun.");
    ASSERT_GE(fault, 0);
    const std::string report = (location / "ProgramLog" / "Current" / "crash.dmp").string();
    EXPECT_GT(vux::test::FindLine(lines, "(Error) Crash dump created :" + report, fault), fault);
    // A negative index shows the loop never reached its normal end.
    EXPECT_LT(vux::test::FindLine(lines, "Game loop finished."), 0) << "nothing after the fault runs";
    EXPECT_TRUE(std::filesystem::is_regular_file(report));
    EXPECT_TRUE(std::filesystem::is_regular_file(location / "ProgramData" / "RunGuard")) << "the guard stays";
}

TEST_F(ProgramRunTest, CommandLineSetsTheDebugFlagAndChoosesTheWindowModeOverTheStoredOne) {
    // One run after the other on the same per-user folder: each starts in the window mode the run before left
    // (the default data opens a window), unless its command line chooses one.
    const struct {
        std::vector<const char*> arguments;
        bool debug;
        bool fullScreen;
    } cases[] = {
        {{"-fullscreen"}, false, true},
        {{"/DEBUG", "extra"}, true, true},
        {{"--debug", "/Windowed"}, false, false},
        // Both modes asked for: the window opens as it was left.
        {{"-FullScreen", "-windowed", "-debug"}, true, false},
        {{"--fullscreen"}, false, false},
    };
    WriteFixtureData();
    const vux::test::DebugModeScope restore(vux::IsDebugMode());
    // The cases run in order. With "-fullscreen" the window is full screen; "/DEBUG extra" sets
    // debug and keeps full screen; "--debug /Windowed" does not set debug and chooses a window;
    // with both modes the window stays as the previous run left it; "--fullscreen" changes
    // nothing, so it stays windowed.
    for (const auto& c : cases) {
        std::string arguments;
        for (const char* argument : c.arguments) arguments += std::string(argument) + " ";
        SCOPED_TRACE(arguments);
        vux::test::HeadlessPlatform platform;
        test::ProductProgramTest::AnswerTheFirstStart(platform);
        // Each value starts as the opposite of what is expected, so if the menu callback never
        // runs the checks fail.
        bool debug = !c.debug;
        bool fullScreen = !c.fullScreen;
        platform.WhenActive(test::kMainMenuPath, [&] {
            debug = vux::IsDebugMode();
            fullScreen = platform.Context()->GetWindow().IsFullScreen();
        });
        LeaveFromTheMenu(platform);
        std::vector<const char*> argv = {"Bayvane"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data(), platform.Platform()), 0);
        EXPECT_EQ(debug, c.debug);
        EXPECT_EQ(fullScreen, c.fullScreen);
    }
}

TEST_F(ProgramRunTest, FirstStartShowsTheIntroThenTheLanguageThenTheMenu) {
    WriteFixtureData();
    LeaveFromTheMenu(headless);
    EXPECT_EQ(Run({}), 0);
    // The expected list includes two popups: the sound warning and then the leave question.
    const std::vector<std::string> opened = headless.Trace().Opened();
    // Without sound hardware the menu warns once; then the question whether to leave.
    const std::vector<std::string> expected = {"framework/Screens/Loading",  "framework/Screens/Intro",
                                               "framework/Screens/Language", test::kMainMenuPath,
                                               test::kMessagePopupPath,      test::kMessagePopupPath};
    EXPECT_EQ(opened, expected) << headless.Trace().Text();
}

TEST_F(ProgramRunTest, DefaultDataShowsTheMainMenu) {
    // The loader file points at the source data, given relative to the program folder, instead of
    // at a copy in that folder.
    const std::filesystem::path data = std::filesystem::relative(BAYVANE_SOURCE_DATA_DIR, ProgramFolder());
    WriteData("Bayvane.ResourceLoader.xml",
              "<ResourceLoader><DataDirectory>/" + data.string() + "</DataDirectory></ResourceLoader>");
    test::ProductProgramTest::AnswerTheFirstStart(headless);
    LeaveFromTheMenu(headless);
    EXPECT_EQ(Run({}), 0);
    // The stream message is built only when the check fails, so front() is called only when Boxes
    // is not empty.
    EXPECT_TRUE(Boxes.empty()) << vux::WideToUtf8(Boxes.front());
    EXPECT_TRUE(headless.Trace().WasOpened(test::kMainMenuPath)) << headless.Trace().Text();
}

} // namespace
} // namespace Tidewell
