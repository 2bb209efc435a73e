// The program's course: command line, first services, the guarded game run, exit address, tear-down.
#include "game/screens/ProgramMain.h"

#include "core/Debug.h"
#include "core/Log.h"
#include "game/screens/TidewellGame.h"
#include "runtime/engine/CommandLineParser.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/engine/ProgramStart.h"
#include "runtime/engine/RuntimeEnvironment.h"

namespace Tidewell {

namespace {

// Tears the framework down when main's scope ends, also on unwinding.
class FrameworkTeardown {
public:
    FrameworkTeardown() = default;
    ~FrameworkTeardown() { vux::RuntimeEnvironment::DestroyStaticVariables(); }
    FrameworkTeardown(const FrameworkTeardown&) = delete;
    FrameworkTeardown& operator=(const FrameworkTeardown&) = delete;
};

} // namespace

int RunProgram(int argc, const char* const* argv, vux::RuntimePlatform platform) {
    vux::CommandLineParser parser;
    vux::CommandLineOption debug(parser, "debug");
    vux::CommandLineOption fullScreen(parser, "fullscreen");
    vux::CommandLineOption windowed(parser, "windowed");
    parser.ParseCommandLine(argc, argv);
    vux::SetDebugMode(debug.IsFound());
    // Asked for both, or for neither, the window opens as the player left it.
    if (fullScreen.IsFound() != windowed.IsFound()) platform.Context.FullScreen = fullScreen.IsFound();

    vux::StartFramework();
    FrameworkTeardown teardown;
    const bool inOrder = vux::GameEngine::RunGame<TidewellGame>(std::move(platform));
    vux::Log(vux::LogInfo) << L"Game safe run finished.";
    vux::VisitExitUrl();
    // An error that ended the run was shown to the player; the caller hears of it too.
    return inOrder ? 0 : kExitAfterError;
}

} // namespace Tidewell
