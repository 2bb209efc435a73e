#pragma once
// Running test code in a forked child process: its wait status, and what it reported on the way.

#include <functional>
#include <string>

namespace bayvane::test {

// The exit status of a child whose body threw.
inline constexpr int kChildThrewExitCode = 120;

// Forks; the child runs `body` and leaves with _exit(0), or with
// kChildThrewExitCode when `body` throws, so it never returns into the test
// framework. Returns the child's wait status (WIFSIGNALED, WEXITSTATUS, ...),
// or -1 when no child could be started. The child sees no assertion
// macros' results: it reports through its files, its status, or a ChildReport.
int RunInChild(const std::function<void()>& body);

// What a child tells its parent: each Write reaches the parent at once, so that
// what was written before the child was killed is kept.
class ChildReport {
public:
    explicit ChildReport(int fd) : m_fd(fd) {}
    void Write(const std::string& text);

private:
    int m_fd;
};

struct ChildOutcome {
    // As RunInChild returns it.
    int status = -1;
    // Everything the child wrote, in order.
    std::string report;
};

// RunInChild with a report the parent reads once the child has ended, however it ended.
ChildOutcome RunInChildWithReport(const std::function<void(ChildReport&)>& body);

// "exit 3", "signal 11 (SIGSEGV)": for assertion messages.
std::string DescribeWaitStatus(int status);

} // namespace bayvane::test
