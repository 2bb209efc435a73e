// The fake desktop tool: its script, its settings and what its runs recorded
#include "runtime/testing/FakeDesktopTool.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "runtime/shell/FileOpenXdg.h"

namespace vux::test {

namespace {

// Names shared by the script text and the setters, so a run reads exactly the variables the
// setters wrote.
constexpr const char* kExitVariable = "BAYVANE_FAKE_TOOL_EXIT";
constexpr const char* kSignalVariable = "BAYVANE_FAKE_TOOL_SIGNAL";
constexpr const char* kSleepVariable = "BAYVANE_FAKE_TOOL_SLEEP";

// A path as one single-quoted shell word.
std::string Quoted(const std::filesystem::path& path) {
    // Each quote becomes quote, backslash-quote, quote, which closes, escapes and reopens the
    // word. For example, a'b becomes 'a'\''b'.
    std::string quoted = "'";
    for (char c : path.string()) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the NUL separators of the argument record intact. A file that cannot be
    // opened counts as no record.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The window is set directly, so it overrides whatever the opener had before.
void AwaitToolVerdicts(impl::FileOpenXdg& opener) { opener.SetPollWindow(kToolVerdictWindow); }

namespace {

// The reference dynamic_cast throws std::bad_cast when the process's FileOpen is not the xdg
// opener.
impl::FileOpenXdg& ProgramOpener() { return dynamic_cast<impl::FileOpenXdg&>(FileOpen::Instance()); }

} // namespace

// The old window is read before it is changed, so the destructor can put it back.
ScopedToolVerdicts::ScopedToolVerdicts() : m_previous(ProgramOpener().GetPollWindow()) {
    AwaitToolVerdicts(ProgramOpener());
}

ScopedToolVerdicts::~ScopedToolVerdicts() { ProgramOpener().SetPollWindow(m_previous); }

FakeDesktopTool::FakeDesktopTool(const std::filesystem::path& folder, const std::string& name)
    : m_script(folder / "bin" / name), m_arguments(folder / (name + ".args")), m_processId(folder / (name + ".pid")) {
    // The process id is written before the arguments. Once the argument record exists, the pid
    // file is already complete.
    std::filesystem::create_directories(m_script.parent_path());
    const std::filesystem::path argumentsPart = m_arguments.string() + ".part";
    std::ostringstream script;
    // "$0" goes first so that a run without arguments still leaves a record;
    // the record is renamed into place so that a reader never sees half of it.
    script << "#!/bin/sh\n"
           << "echo $$ > " << Quoted(m_processId) << "\n"
           << "printf '%s\\0' \"$0\" \"$@\" > " << Quoted(argumentsPart) << "\n"
           << "mv -f " << Quoted(argumentsPart) << " " << Quoted(m_arguments) << "\n"
           << "if [ -n \"${" << kSignalVariable << ":-}\" ]; then kill -s \"$" << kSignalVariable << "\" $$; fi\n"
           << "if [ -n \"${" << kSleepVariable << ":-}\" ]; then exec sleep \"$" << kSleepVariable << "\"; fi\n"
           << "exit \"${" << kExitVariable << ":-0}\"\n";
    {
        std::ofstream out(m_script, std::ios::binary | std::ios::trunc);
        out << script.str();
        // Checking the flush turns a script that could not be written into an exception now,
        // rather than a failing run later.
        if (!out.flush()) throw std::runtime_error("cannot write the fake tool " + m_script.string());
    }
    // The owner gets read, write and execute, so the shell can run the script.
    std::filesystem::permissions(m_script, std::filesystem::perms::owner_all);

    const char* path = std::getenv("PATH");
    // The bin folder goes first. With folder /t and PATH /usr/bin, the result is /t/bin:/usr/bin.
    // When PATH is unset, the folder stands alone.
    m_environment.Set("PATH", m_script.parent_path().string() + (path ? ":" + std::string(path) : std::string()));
    // Clears any of the three variables inherited from the test's environment, so a fresh tool
    // exits with 0.
    ResetBehaviour();
}

void FakeDesktopTool::SetExitCode(int code) { m_environment.Set(kExitVariable, std::to_string(code)); }

// The script kills itself before checking the sleep, so a signal takes precedence over a sleep.
void FakeDesktopTool::SetSignal(const std::string& signalName) { m_environment.Set(kSignalVariable, signalName); }

void FakeDesktopTool::SetSleep(std::chrono::seconds duration) {
    // The shell execs sleep, so the sleeping process keeps the pid the run recorded.
    m_environment.Set(kSleepVariable, std::to_string(duration.count()));
}

void FakeDesktopTool::ResetBehaviour() {
    m_environment.Unset(kExitVariable);
    m_environment.Unset(kSignalVariable);
    m_environment.Unset(kSleepVariable);
}

void FakeDesktopTool::ClearRecord() {
    // Removing a file that is absent is not an error here, so clearing twice is harmless.
    std::filesystem::remove(m_arguments);
    std::filesystem::remove(m_processId);
}

std::optional<std::vector<std::string>> FakeDesktopTool::Arguments() const {
    const std::optional<std::string> record = ReadFile(m_arguments);
    if (!record) return std::nullopt;
    std::vector<std::string> arguments;
    std::size_t begin = 0;
    // Splits at each NUL. A trailing piece without a NUL is dropped. For example, "tool\0a\0b\0"
    // becomes tool, a, b, and then the leading tool is erased.
    while (begin < record->size()) {
        const std::size_t end = record->find('\0', begin);
        if (end == std::string::npos) break;
        arguments.push_back(record->substr(begin, end - begin));
        begin = end + 1;
    }
    if (!arguments.empty()) arguments.erase(arguments.begin()); // the script's own path
    return arguments;
}

pid_t FakeDesktopTool::WaitForProcessId(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The do-while reads at least once, even with a zero timeout, and polls every 5 ms.
    do {
        // Complete once its line feed is there.
        if (const std::optional<std::string> text = ReadFile(m_processId);
            text && !text->empty() && text->back() == '\n') {
            // echo ends the pid with a line feed, so a file ending in one holds the whole number.
            return static_cast<pid_t>(std::stol(*text));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return -1;
}

} // namespace vux::test
