// The whole program headless with the upload screens: the crash report before the intro after a run that did not
// end in order, and the balance upload after quitting, both sent to a server on the loopback address.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Conversions.h"
#include "display/context/GameContext.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/ProgramMain.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "runtime/testing/LocalHttpServer.h"
#include "runtime/testing/ProgramFixture.h"
#include "runtime/upload/UploadScreen.h"
#include "screens/core/MessageDescription.h"

namespace Tidewell {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCrashScreen = "framework/Screens/CrashHandling";
constexpr const char* kBalanceScreen = "framework/Screens/BalanceTracking";
// The server answers in real time while the frames are fake: each frame a step waits for it lets this much real
// time pass, and the step may wait this many frames, so that the server has half a minute at least however busy the
// machine: a bound for a server or session that hangs, far above what a loaded machine takes to answer.
constexpr std::chrono::milliseconds kServerPause{2};
constexpr int kServerFrames = 15000;

class UploadProgramTest : public vux::test::ProgramFixture {
protected:
    // The default data in the program's folder, its "framework" settings changed by `replacements` (pairs of texts).
    void WriteData(const std::vector<std::pair<std::string, std::string>>& replacements) {
        const std::filesystem::path source = BAYVANE_SOURCE_DATA_DIR;
        std::filesystem::copy(
            source, ProgramFolder(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string framework = vux::test::ReadFileBytes(source / "xml" / "framework.xml");
        for (const auto& [from, to] : replacements) {
            const std::size_t at = framework.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            framework.replace(at, from.size(), to);
        }
        ProgramFixture::WriteData("xml/framework.xml", framework);
    }

    int Run() {
        const char* arguments[] = {"Bayvane"};
        return RunProgram(1, arguments, headless.Platform());
    }

    // The active upload screen of the layout, or null.
    vux::impl::UploadScreen* Upload(const char* layoutPath) const {
        return dynamic_cast<vux::impl::UploadScreen*>(headless.Trace().GetActive(layoutPath));
    }

    // A click on the screen's "Upload" button, as a person gives it.
    void ClickUpload(const char* layoutPath) {
        vux::impl::UploadScreen* screen = Upload(layoutPath);
        ASSERT_NE(screen, nullptr) << layoutPath;
        ASSERT_NE(screen->GetUploadButton(), nullptr) << layoutPath;
        const vux::MousePoint point = test::CentreOf(*screen->GetUploadButton(), *headless.Context());
        headless.Click(point.X, point.Y, vux::MouseButtonLeft);
    }

    // Waits until the upload screen shows its success panel, letting the server's real time pass, then closes it
    // with Enter.
    void CloseAfterSuccess(const char* layoutPath) {
        headless.Then({"success of " + std::string(layoutPath),
                       [this, layoutPath] {
                           std::this_thread::sleep_for(kServerPause);
                           vux::impl::UploadScreen* screen = Upload(layoutPath);
                           return screen != nullptr && screen->IsSuccessShown();
                       },
                       [this] { headless.PressKey(vux::KeyCodeEnterMain); }, kServerFrames});
    }

    static void LeaveFromTheMenu(vux::test::HeadlessPlatform& platform) {
        platform.WhenActive(test::kMainMenuPath, [&platform] {
            platform.Answer(test::kMessagePopupPath, vux::ModalResult(vux::MessageResultYes, std::wstring()));
            platform.PressKey(vux::KeyCodeEscape);
        });
    }

    std::filesystem::path Location() const { return UserFolder() / "Bayvane Team" / "Bayvane"; }
    std::string Address(const char* key, const std::string& url) const {
        return "<" + std::string(key) + ">" + url + "</" + key + ">";
    }

    vux::test::LocalHttpServer server;
    vux::test::HeadlessPlatform headless;
};

TEST_F(UploadProgramTest, AfterARunThatDidNotEndTheCrashReportComesBeforeTheIntroAndSendsOnlyOnAClickOfUpload) {
    WriteData({{"<AutoURL></AutoURL>", Address("AutoURL", server.Url("/crash"))}});
    // What the run before left: its guard and its logs, which this run's first log line moves to "Previous".
    vux::test::WriteFileBytes(Location() / "ProgramData" / "RunGuard", "left behind");
    vux::test::WriteFileBytes(Location() / "ProgramLog" / "Current" / "vux1-debug.log", "the last run's lines\r\n");
    server.SetAnswer({200, "SUCCESS", 0ms, false});

    int waitedFrames = 0;
    headless.Then({"the crash report, idle", [&] { return Upload(kCrashScreen) != nullptr && ++waitedFrames > 60; },
                   [&] { headless.PressKey(vux::KeyCodeEnterMain); }});
    headless.AfterFrames(20, [&] { headless.PressKey(vux::KeyCodeEnterKeypad); });
    // Neither Enter takes Upload, which the screen does not show as chosen.
    headless.AfterFrames(20, [&] {
        vux::impl::UploadScreen* screen = Upload(kCrashScreen);
        ASSERT_NE(screen, nullptr) << "an Enter closed the crash report";
        EXPECT_TRUE(screen->IsWaitShown());
        EXPECT_FALSE(screen->IsTransferring()) << "an Enter began the upload";
        ClickUpload(kCrashScreen);
    });
    CloseAfterSuccess(kCrashScreen);
    Tidewell::test::ProductProgramTest::AnswerTheFirstStart(headless);
    LeaveFromTheMenu(headless);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();

    const std::vector<std::string> opened = headless.Trace().Opened();
    ASSERT_GE(opened.size(), 3u) << headless.Trace().Text();
    EXPECT_EQ(opened[0], kCrashScreen);
    EXPECT_EQ(opened[1], "framework/Screens/Loading");
    EXPECT_EQ(opened[2], "framework/Screens/Intro");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Target, "/crash");
    ASSERT_EQ(requests[0].Parts.size(), 1u);
    EXPECT_EQ(requests[0].Parts[0].Name, "dataFile1");
    EXPECT_EQ(requests[0].Parts[0].FileName, "vux1-debug.log");
    EXPECT_EQ(requests[0].Parts[0].Content, "the last run's lines\r\n");
    const auto lines = DebugLogLines();
    const int started = vux::test::FindLine(lines, "Crash log start uploading.");
    EXPECT_GE(started, 0);
    EXPECT_LT(vux::test::FindLine(lines, "Crash log start uploading.", started + 1), 0) << "one upload, the click's";
    EXPECT_GE(vux::test::FindLine(lines, "Crash log uploaded successfully."), 0);
    EXPECT_FALSE(std::filesystem::exists(Location() / "ProgramData" / "RunGuard")) << "an orderly end";
}

TEST_F(UploadProgramTest, WithoutAGuardFileThereIsNoCrashReport) {
    WriteData({{"<AutoURL></AutoURL>", Address("AutoURL", server.Url("/crash"))}});
    Tidewell::test::ProductProgramTest::AnswerTheFirstStart(headless);
    LeaveFromTheMenu(headless);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(headless.Trace().WasOpened(kCrashScreen));
    EXPECT_EQ(server.Connections(), 0);
}

struct BalanceCase {
    const char* label;
    // How the game ends: the question in the menu, or the window's close request.
    bool closeWindow;
};

class UploadProgramBalanceTest : public UploadProgramTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(UploadProgramBalanceTest, AfterTheGameEndsTheBalanceUploadRunsWithTheRunningFlagHeldOn) {
    const BalanceCase& c = GetParam();
    WriteData({{"<BalanceTracking>\n    <Enable>false</Enable>", "<BalanceTracking>\n    <Enable>true</Enable>"},
               {"<BalanceTracking>\n    <Enable>true</Enable>\n    <TablesPrefix>Bayvane</TablesPrefix>\n"
                "    <AutoURL></AutoURL>",
                "<BalanceTracking>\n    <Enable>true</Enable>\n    <TablesPrefix>Bayvane</TablesPrefix>\n    " +
                    Address("AutoURL", server.Url("/balance"))}});
    server.SetAnswer({200, "SUCCESS", 0ms, false});
    Tidewell::test::ProductProgramTest::AnswerTheFirstStart(headless);
    if (c.closeWindow)
        headless.WhenActive(test::kMainMenuPath, [this] { headless.CloseWindow(); });
    else
        LeaveFromTheMenu(headless);
    bool running = false;
    headless.WhenActive(kBalanceScreen, [&] {
        running = headless.Context()->IsRunning();
        EXPECT_EQ(server.Connections(), 0) << "nothing goes out before Upload";
        ClickUpload(kBalanceScreen);
    });
    CloseAfterSuccess(kBalanceScreen);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
    EXPECT_TRUE(running) << "the screen's frames run with the flag on";

    const std::vector<std::string> opened = headless.Trace().Opened();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), kBalanceScreen) << "the last screen of the run";
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Target, "/balance");
    ASSERT_EQ(requests[0].Parts.size(), 1u);
    EXPECT_EQ(requests[0].Parts[0].Name, "dataFile");
    EXPECT_EQ(requests[0].Parts[0].FileName, "BalancingData.csv");
    EXPECT_NE(requests[0].Parts[0].Content.find("Bayvaneglobal"), std::string::npos)
        << "the global record written before the screen: " << requests[0].Parts[0].Content;
    // The run ended in order after the screen: the flag went back down.
    const auto lines = DebugLogLines();
    const int uploaded = vux::test::FindLine(lines, "Balancing data uploaded successfully.");
    EXPECT_GE(uploaded, 0);
    EXPECT_GT(vux::test::FindLine(lines, "TidewellGame destroyed", uploaded), uploaded);
}

INSTANTIATE_TEST_SUITE_P(Ends, UploadProgramBalanceTest,
                         ::testing::Values(BalanceCase{"QuitFromTheMenu", false}, BalanceCase{"WindowClosed", true}),
                         [](const ::testing::TestParamInfo<BalanceCase>& param) {
                             return std::string(param.param.label);
                         });

} // namespace
} // namespace Tidewell
