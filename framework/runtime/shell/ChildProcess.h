#pragma once
// ChildProcess: a desktop tool started from an argument vector, and how it ended.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vux::impl {

enum class ChildState {
    NotStarted,
    Running,
    Exited,
    Signalled,
    // Its status could not be read (someone else reaped it, or SIGCHLD is ignored).
    Lost,
};

struct ChildStatus {
    ChildState state = ChildState::NotStarted;
    // The exit code (Exited) or the signal number (Signalled).
    int value = 0;
};

// One child process. It is never started through a shell: every argument
// reaches the program as it is. The child runs in a session of its own, so
// that it outlives a terminal hang-up and the game's signals, with standard
// input from /dev/null and the signal mask and handlers at their defaults.
//
// Nothing here blocks except Wait. A child still running when the object
// goes is left to run; it is polled once more on the way out.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `file` (looked up on PATH unless it holds a "/") with `arguments`
    // as its argument vector, the first being the name it sees as its own.
    // Returns 0, or the errno of the failure: ENOENT when there is no such
    // program, EINVAL for an argument holding a NUL character (it would be
    // cut short there), EBUSY when this object already has a child.
    int Start(const std::string& file, const std::vector<std::string>& arguments);

    // Reaps the child when it has ended; never blocks.
    ChildStatus Poll();
    // Polls until the child ends or the window has passed.
    ChildStatus WaitFor(std::chrono::milliseconds window);
    // Blocks until the child ends.
    ChildStatus Wait();

    const ChildStatus& GetStatus() const { return m_status; }
    bool IsRunning() const { return m_status.state == ChildState::Running; }
    pid_t GetId() const { return m_pid; }

    // The executable that posix_spawnp would start for `name`: `name` itself
    // when it holds a "/", else the first regular, executable file of that
    // name in a PATH folder; empty when there is none.
    static std::string FindExecutable(const std::string& name);

private:
    // Takes in the result of one waitpid call.
    ChildStatus Collect(int options);

    pid_t m_pid = -1;
    ChildStatus m_status;
};

} // namespace vux::impl
