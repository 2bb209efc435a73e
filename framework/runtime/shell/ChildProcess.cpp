// Starting a desktop tool with posix_spawnp in a session of its own, polling and waiting for its end
#include "runtime/shell/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <utility>

// Passed to posix_spawnp, so the child gets this process's current environment.
extern char** environ;

namespace vux::impl {

namespace {

constexpr std::chrono::milliseconds kPollStep{10};

// The spawn attributes and file actions of one start, released on every path out.
class SpawnSetup {
public:
    // Each init result is kept, so the destructor releases only what was set up and Prepare can
    // report ENOMEM when either init failed.
    SpawnSetup() {
        m_attributesReady = posix_spawnattr_init(&m_attributes) == 0;
        m_actionsReady = posix_spawn_file_actions_init(&m_actions) == 0;
    }
    ~SpawnSetup() {
        if (m_attributesReady) posix_spawnattr_destroy(&m_attributes);
        if (m_actionsReady) posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // 0 or an errno.
    int Prepare() {
        if (!m_attributesReady || !m_actionsReady) return ENOMEM;
        // An ignored signal and a blocked one would survive the exec and
        // reach the tool and everything it starts in turn.
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        // SETSID starts a new session; SETSIGMASK with an empty set unblocks every signal;
        // SETSIGDEF with the full set resets every signal to its default action.
        const auto flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (int error = posix_spawnattr_setflags(&m_attributes, static_cast<short>(flags)); error != 0) return error;
        if (int error = posix_spawnattr_setsigmask(&m_attributes, &none); error != 0) return error;
        if (int error = posix_spawnattr_setsigdefault(&m_attributes, &all); error != 0) return error;
        // The child's standard input is opened on /dev/null before its program starts.
        return posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }

    const posix_spawnattr_t* Attributes() const { return &m_attributes; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attributes{};
    posix_spawn_file_actions_t m_actions{};
    bool m_attributesReady = false;
    bool m_actionsReady = false;
};

// Directories fail the S_ISREG test even when they carry the execute bit.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string SearchPath() {
    if (const char* path = std::getenv("PATH")) return path;
    // What the exec family searches when PATH is unset.
    const std::size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0) return "/bin:/usr/bin";
    std::string path(size, '\0');
    confstr(_CS_PATH, path.data(), size);
    // The size confstr reports counts the closing NUL, which the resize drops.
    path.resize(size - 1);
    return path;
}

} // namespace

// The child is neither killed nor waited for; one non-blocking poll reaps it only if it has
// already ended.
ChildProcess::~ChildProcess() {
    if (IsRunning()) Poll();
}

// The source is left with pid -1 and NotStarted, so its destructor does nothing.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_status(std::exchange(other.m_status, ChildStatus{})) {}

// A child still running in this object is polled once and then replaced, pid and status both.
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (IsRunning()) Poll();
        m_pid = std::exchange(other.m_pid, -1);
        m_status = std::exchange(other.m_status, ChildStatus{});
    }
    return *this;
}

// Only an object in the NotStarted state can start, so an object whose child has ended returns
// EBUSY too. The argv pointers point into `arguments`, which outlives the spawn call.
int ChildProcess::Start(const std::string& file, const std::vector<std::string>& arguments) {
    if (m_status.state != ChildState::NotStarted) return EBUSY;
    if (file.empty() || arguments.empty() || file.find('\0') != std::string::npos) return EINVAL;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        if (argument.find('\0') != std::string::npos) return EINVAL;
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (int error = setup.Prepare(); error != 0) return error;
    pid_t pid = -1;
    // posix_spawnp returns the error number itself instead of setting errno.
    const int error = posix_spawnp(&pid, file.c_str(), setup.Actions(), setup.Attributes(), argv.data(), environ);
    if (error != 0) return error;
    m_pid = pid;
    m_status = ChildStatus{ChildState::Running, 0};
    return 0;
}

ChildStatus ChildProcess::Collect(int options) {
    if (!IsRunning()) return m_status;
    int raw = 0;
    pid_t result = -1;
    do {
        result = ::waitpid(m_pid, &raw, options);
    } while (result < 0 && errno == EINTR);
    // With WNOHANG a 0 means the child is still running, and the status is left as it was.
    if (result == 0) return m_status;
    if (result < 0) {
        m_status = ChildStatus{ChildState::Lost, 0};
    } else if (WIFEXITED(raw)) {
        m_status = ChildStatus{ChildState::Exited, WEXITSTATUS(raw)};
    } else if (WIFSIGNALED(raw)) {
        m_status = ChildStatus{ChildState::Signalled, WTERMSIG(raw)};
    }
    return m_status;
}

ChildStatus ChildProcess::Poll() { return Collect(WNOHANG); }

// Sleeps in steps of at most 10 ms, clamped to the time left: a 25 ms window polls, sleeps 10, 10
// and 5, then polls once more at the deadline. A zero window polls only once.
ChildStatus ChildProcess::WaitFor(std::chrono::milliseconds window) {
    const auto deadline = std::chrono::steady_clock::now() + window;
    while (Poll().state == ChildState::Running) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kPollStep, deadline - now));
    }
    return m_status;
}

ChildStatus ChildProcess::Wait() { return Collect(0); }

// With PATH "/usr/bin::/bin" and name "tool", it tries /usr/bin/tool, ./tool and /bin/tool, in
// that order.
std::string ChildProcess::FindExecutable(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const std::string path = SearchPath();
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = path.find(':', begin);
        std::string folder = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // An empty entry is the current folder, as for the exec family.
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        if (end == std::string::npos) return {};
        begin = end + 1;
    }
}

} // namespace vux::impl
