// Start-up: from starting the program's process to the main menu's first presented frame, on the bundled data,
// headless on the software device, pinned to one core. The program is startup_probe (Bayvane with a report at that
// frame); the per-user folder is a fresh one whose first start (the language question) was run before timing, so
// that each timed start is a player's ordinary one. Also the first start itself, language question answered.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The probe beside this program (both are built into the bench folder).
fs::path ProbePath() { return fs::read_symlink("/proc/self/exe").parent_path() / "startup_probe"; }

// A per-user folder of its own, removed at the end.
class UserFolder {
public:
    UserFolder() {
        std::string pattern = (fs::temp_directory_path() / "bayvane-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~UserFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    UserFolder(const UserFolder&) = delete;
    UserFolder& operator=(const UserFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Starts the probe on one core and waits for its report; the seconds from the start to the report. A probe that
// has not reported within a minute is stopped.
double TimeOneStart(const fs::path& home) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const std::string probe = ProbePath().string();
    std::vector<std::string> settings = {"HOME=" + home.string(),
                                         "XDG_DATA_HOME=" + (home / "share").string(),
                                         "XDG_CONFIG_HOME=" + (home / "config").string(),
                                         "BAYVANE_STARTUP_FD=" + std::to_string(pipeEnds[1]),
                                         "BAYVANE_HEADLESS=1",
                                         "SDL_AUDIODRIVER=dummy",
                                         "TAVO_AUDIO_OUTPUT=null",
                                         "PATH=/usr/bin:/bin"};
    std::vector<char*> env;
    for (std::string& setting : settings) env.push_back(setting.data());
    env.push_back(nullptr);
    std::vector<char*> args = {const_cast<char*>(probe.c_str()), nullptr};
    // The first core this benchmark may run on (taskset chooses it), the probe's only one.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::size_t core = 0;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        while (core + 1 < CPU_SETSIZE && !CPU_ISSET(core, &allowed)) ++core;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start the probe");
    if (child == 0) {
        // The write end stays open across exec; the program's own output is not timed.
        ::fcntl(pipeEnds[1], F_SETFD, 0);
        ::sched_setaffinity(0, sizeof one, &one);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execve(probe.c_str(), args.data(), env.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    pollfd wait{pipeEnds[0], POLLIN, 0};
    char reply[16] = {};
    ssize_t got = 0;
    if (::poll(&wait, 1, 60'000) == 1) got = ::read(pipeEnds[0], reply, sizeof reply - 1);
    const auto reported = std::chrono::steady_clock::now();
    ::close(pipeEnds[0]);
    if (got <= 0) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got <= 0 || std::string(reply).rfind("ready", 0) != 0)
        throw std::runtime_error(probe + " did not reach the main menu (wait status " + std::to_string(status) + ")");
    return std::chrono::duration<double>(reported - started).count();
}

void BM_StartToMainMenu(benchmark::State& state) {
    UserFolder home;
    try {
        TimeOneStart(home.Path()); // the first start: language chosen, player data made
        for (auto _ : state) state.SetIterationTime(TimeOneStart(home.Path()));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstStartToMainMenu(benchmark::State& state) {
    try {
        for (auto _ : state) {
            UserFolder home;
            state.SetIterationTime(TimeOneStart(home.Path()));
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_FirstStartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
