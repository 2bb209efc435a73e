// The real program on the default data in a real window on the X server, run from the build tree and from an
// installation into a temporary prefix: it shows its first screen and ends in order when the window's close button
// is pressed.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "display/testing/ScreenCapture.h"
#include "game/screens/testing/X11ProgramWindow.h"
#include "testing/AwaitTrue.h"
#include "testing/TempFolder.h"

extern char** environ;

namespace Tidewell {
namespace {

using bayvane::test::AwaitTrue;
using namespace std::chrono_literals;

// The program as a child process with its per-user data in a temporary folder.
class ProgramProcess {
public:
    ProgramProcess(std::string program, const std::string& userData) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("XDG_DATA_HOME=", 0) != 0) environment.push_back(text);
        }
        environment.push_back("XDG_DATA_HOME=" + userData);
        std::vector<char*> envp;
        for (std::string& text : environment) envp.push_back(text.data());
        envp.push_back(nullptr);
        char* argv[] = {program.data(), nullptr};
        m_started = posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, envp.data()) == 0;
    }
    ~ProgramProcess() {
        if (m_started && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return m_started; }
    bool Exited() {
        if (!m_exited && waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_exited = true;
        return m_exited;
    }
    int Status() const { return m_status; }
    long Pid() const { return static_cast<long>(m_pid); }

private:
    pid_t m_pid = 0;
    bool m_started = false;
    bool m_exited = false;
    int m_status = 0;
};

// Runs the program with its per-user data in a temporary folder: its window shows the menu's first screen, and
// the close button ends it with status 0.
void ExpectTheFirstScreenAndAnOrderlyClose(const std::string& programPath, const char* capture) {
    test::X11ProgramWindow window;
    if (!window.IsOpen()) GTEST_SKIP() << "no X server (DISPLAY)";
    bayvane::test::TempFolder userData("bayvane-window");
    ProgramProcess program(programPath, userData.Str());
    ASSERT_TRUE(program.Started());

    ASSERT_TRUE(AwaitTrue([&] { return window.Find("Bayvane", program.Pid()) || program.Exited(); }, 100ms) &&
                !program.Exited())
        << "no window titled Bayvane; status " << program.Status();
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(window.GetScreenRect(left, top, width, height));
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 480);

    // The menu's sea, beach and texts: many colours once the first frames are shown.
    vux::test::Picture picture;
    std::set<std::uint32_t> colours;
    const bool shown = AwaitTrue(
        [&] {
            if (!vux::test::CaptureScreen(left, top, width, height, picture)) return false;
            colours.clear();
            for (int y = 0; y < picture.Height; y += 3)
                for (int x = 0; x < picture.Width; x += 3) colours.insert(picture.RgbAt(x, y));
            return colours.size() >= 8;
        },
        100ms);
    vux::test::WritePng(capture, picture);
    ASSERT_TRUE(shown) << "the window shows " << colours.size() << " colours (" << capture << ")";
    EXPECT_EQ(picture.RgbAt(width / 2, height / 8), 0x1B4F72u) << "the sea behind the title";

    ASSERT_TRUE(window.RequestClose());
    ASSERT_TRUE(AwaitTrue([&] { return program.Exited(); }, 100ms)) << "still running after the close request";
    ASSERT_TRUE(WIFEXITED(program.Status())) << "ended by signal " << WTERMSIG(program.Status());
    EXPECT_EQ(WEXITSTATUS(program.Status()), 0);
}

// Installs the build into the prefix; the program, its libraries and plug-in go to <libdir>/bayvane, reached
// through the link in <bindir>, and find the data in <datadir>/bayvane from their own location.
void InstallInto(const std::string& prefix) {
    const std::string install = std::string("\"") + BAYVANE_CMAKE + "\" --install \"" + BAYVANE_BINARY_DIR +
                                "\" --prefix \"" + prefix + "\" >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    const std::string bin = BAYVANE_INSTALL_BINDIR, lib = std::string(BAYVANE_INSTALL_LIBDIR) + "/bayvane/",
                      share = BAYVANE_INSTALL_DATADIR;
    for (const std::string& file :
         {bin + "/bayvane", lib + "Bayvane", lib + "libTavoAPI.so", lib + "libpyro.so", lib + "VuxFlash.so",
          lib + "Bayvane.ResourceLoader.xml", share + "/bayvane/xml/project.xml",
          share + "/applications/org.bayvane.Bayvane.desktop", share + "/metainfo/org.bayvane.Bayvane.metainfo.xml",
          share + "/icons/hicolor/48x48/apps/org.bayvane.Bayvane.png"})
        EXPECT_EQ(access((prefix + "/" + file).c_str(), R_OK), 0) << "installed " << file;
}

// One after the other: both windows are titled alike.
TEST(ProgramWindowTest, FromTheBuildTreeAndFromAnInstalledPrefixTheFirstScreenShowsAndTheCloseButtonEndsIt) {
    {
        SCOPED_TRACE("the build tree");
        ExpectTheFirstScreenAndAnOrderlyClose(BAYVANE_PROGRAM, "bayvane_first_screen.png");
    }
    if (::testing::Test::IsSkipped()) return;
    SCOPED_TRACE("installed");
    bayvane::test::TempFolder prefix("bayvane-prefix");
    InstallInto(prefix.Str());
    ExpectTheFirstScreenAndAnOrderlyClose(prefix.Str() + "/" + BAYVANE_INSTALL_BINDIR + "/bayvane",
                                          "bayvane_installed_first_screen.png");
}

} // namespace
} // namespace Tidewell
