// Start-up: from starting the program's process to the main menu's first presented frame, on the bundled data,
// headless on the software device, pinned to one core. The program is startup_probe (Bayvane with a report at that
// frame); the per-user folder is a fresh one whose first start (the language question) was run before timing, so
// that each timed start is a player's ordinary one. Also the first start itself, language question answered. Beside
// the wall time, each reports the probe's own processor seconds ("cpu_s") and page faults ("faults") per start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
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

// One start: seconds from the start to the report, and the probe's whole run (it ends right after reporting).
struct StartFigures {
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    double pageFaults = 0.0;
};

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// Starts the probe on one core and waits for its report. A probe that has not reported within a minute is stopped.
StartFigures TimeOneStart(const fs::path& home) {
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
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (got <= 0 || std::string(reply).rfind("ready", 0) != 0)
        throw std::runtime_error(probe + " did not reach the main menu (wait status " + std::to_string(status) + ")");
    StartFigures figures;
    figures.wallSeconds = std::chrono::duration<double>(reported - started).count();
    figures.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    figures.pageFaults = static_cast<double>(usage.ru_minflt + usage.ru_majflt);
    return figures;
}

// Times one start as the iteration's and adds its processor time and page faults to the counters.
void RecordStart(benchmark::State& state, const fs::path& home, double& cpuSeconds, double& pageFaults) {
    const StartFigures figures = TimeOneStart(home);
    state.SetIterationTime(figures.wallSeconds);
    cpuSeconds += figures.cpuSeconds;
    pageFaults += figures.pageFaults;
}

void ReportCounters(benchmark::State& state, double cpuSeconds, double pageFaults) {
    state.counters["cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(pageFaults, benchmark::Counter::kAvgIterations);
}

void BM_StartToMainMenu(benchmark::State& state) {
    UserFolder home;
    double cpuSeconds = 0.0;
    double pageFaults = 0.0;
    try {
        TimeOneStart(home.Path()); // the first start: language chosen, player data made
        for (auto _ : state) RecordStart(state, home.Path(), cpuSeconds, pageFaults);
        ReportCounters(state, cpuSeconds, pageFaults);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstStartToMainMenu(benchmark::State& state) {
    double cpuSeconds = 0.0;
    double pageFaults = 0.0;
    try {
        for (auto _ : state) {
            UserFolder home;
            RecordStart(state, home.Path(), cpuSeconds, pageFaults);
        }
        ReportCounters(state, cpuSeconds, pageFaults);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_FirstStartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
