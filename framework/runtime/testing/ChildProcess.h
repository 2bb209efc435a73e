#pragma once
// Running test code in a forked child process, and on a thread with no exception handler above it.

#include <functional>
#include <string>

namespace vux::test {

// The exit status of a child whose body threw.
inline constexpr int kChildThrewExitCode = 120;

// Forks; the child runs `body` and leaves with _exit(0), or with
// kChildThrewExitCode when `body` throws, so it never returns into the test
// framework. Returns the child's wait status (WIFSIGNALED, WEXITSTATUS, ...),
// or -1 when no child could be started. The child sees no assertion
// macros' results: it reports through its files and its status.
int RunInChild(const std::function<void()>& body);

// Runs `body` on a new thread and waits for it. Nothing above `body` catches:
// an exception it lets out reaches std::terminate unwound, as one leaving main
// would, instead of the test framework's handler.
void RunOnBareThread(const std::function<void()>& body);

// "exit 3", "signal 11 (SIGSEGV)": for assertion messages.
std::string DescribeWaitStatus(int status);

} // namespace vux::test
