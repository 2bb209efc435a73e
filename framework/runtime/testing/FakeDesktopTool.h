#pragma once
// FakeDesktopTool: a stand-in for xdg-open or xdg-email that records its arguments and ends as a test asks.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/EnvironmentGuard.h"

namespace vux::impl {
class FileOpenXdg;
}

namespace vux::test {

// How long a test lets an opener wait for the fake tool's verdict (its exit status), where the program waits a second
// and a half: a run that ends, ends far within it however busy the machine, and only a run that a test keeps alive
// waits it out.
inline constexpr std::chrono::seconds kToolVerdictWindow{60};

// The opener given waits kToolVerdictWindow for each verdict.
void AwaitToolVerdicts(impl::FileOpenXdg& opener);

// For its life, the program's opener (the process's FileOpen) waits kToolVerdictWindow for each verdict; its own
// window is put back at scope end.
class ScopedToolVerdicts {
public:
    ScopedToolVerdicts();
    ~ScopedToolVerdicts();
    ScopedToolVerdicts(const ScopedToolVerdicts&) = delete;
    ScopedToolVerdicts& operator=(const ScopedToolVerdicts&) = delete;

private:
    std::chrono::milliseconds m_previous;
};

// Writes a shell script named after the tool into <folder>/bin and puts that
// folder first on PATH for the life of the object. Each run writes its
// process id and then its argument vector (NUL-separated) beside the
// script, and ends with the exit code, the signal or the sleep set here.
// The settings travel as environment variables, so they apply to the runs
// started after they are set. Everything it changes is put back at scope end.
class FakeDesktopTool {
public:
    FakeDesktopTool(const std::filesystem::path& folder, const std::string& name);
    FakeDesktopTool(const FakeDesktopTool&) = delete;
    FakeDesktopTool& operator=(const FakeDesktopTool&) = delete;

    const std::filesystem::path& ScriptPath() const { return m_script; }

    void SetExitCode(int code);
    // The run kills itself with this signal ("KILL", "TERM", ...).
    void SetSignal(const std::string& signalName);
    // The run stays alive this long (as the same process) and then exits with 0.
    void SetSleep(std::chrono::seconds duration);
    // Back to a run that exits with 0 at once.
    void ResetBehaviour();

    // Forgets the record of the latest run.
    void ClearRecord();
    // The arguments of the latest run after the program's name; none when it has not run.
    std::optional<std::vector<std::string>> Arguments() const;
    // The process id of the latest run, waiting up to `timeout` for the run to write it; -1 when none came.
    pid_t WaitForProcessId(std::chrono::milliseconds timeout) const;

private:
    std::filesystem::path m_script;
    std::filesystem::path m_arguments;
    std::filesystem::path m_processId;
    bayvane::test::EnvironmentGuard m_environment;
};

} // namespace vux::test
