// The runtime's life across threads and at the end of the process: events racing start-up and shut-down, exit and
// unload in order
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "system/cTavoRuntime.h"
#include "testing/ArchiveFixtures.h"
#include "testing/TempFolder.h"
#include "testing/system_ProjectText.h"

namespace {

constexpr const char* kScenarioVariable = "TAVO_LIFETIME_SCENARIO";
constexpr const char* kFolderVariable = "TAVO_LIFETIME_FOLDER";

void WriteArchive(const bayvane::test::TempFolder& dir) {
    dir.Write("Sounds.TAV", Kest::test::PackOrFail("Sounds.TAV", Kest::test::ProjectXml({})));
}

// A project whose "Click" plays into a master section.
std::string PlayableProject() {
    using Kest::test::StringList;
    return Kest::test::ProjectText({
        {"Master Bus Bus", "Bus", ""},
        {"Master Bus", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>"},
        {"Sfx Bus", "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"},
        {"Sfx", "MixerChannel", "<ChildName>Sfx Bus</ChildName><Volume>0.5</Volume>"},
        {"Root Mixer", "Mixer", StringList("SoundList", {"Sfx"})},
        {"Root Control Mixer Channel", "MixerChannel", "<ChildName>Root Mixer</ChildName>"},
        {"Click", "Mixer", StringList("SoundList", {"Sfx"})},
    });
}

// Runs a program in a process of its own, with this process's environment and
// the given variables, its output into a file; what the process printed, or
// why it did not end normally.
std::string RunChild(const std::vector<std::string>& arguments,
                     const std::vector<std::pair<std::string, std::string>>& variables,
                     const bayvane::test::TempFolder& dir) {
    const std::string log = dir.Str("stderr.txt");
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Built before the fork: the child only opens, duplicates and executes.
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "waitpid failed";
    std::string printed = dir.Read("stderr.txt");
    if (!WIFEXITED(status)) return "killed by signal " + std::to_string(WTERMSIG(status)) + "\n" + printed;
    if (WEXITSTATUS(status) != 0) return "exit code " + std::to_string(WEXITSTATUS(status)) + "\n" + printed;
    return printed;
}

// One scenario of the child below, run by this test program.
std::string RunScenario(const std::string& scenario, const bayvane::test::TempFolder& dir) {
    return RunChild({"/proc/self/exe", "--gtest_filter=TavoRuntimeLifetime.ChildScenario"},
                    {{kScenarioVariable, scenario}, {kFolderVariable, dir.Str()}}, dir);
}

bool ShowsASanitizerReport(const std::string& printed) {
    return printed.find("runtime error") != std::string::npos || printed.find("Sanitizer") != std::string::npos ||
           printed.find("exit code") == 0 || printed.find("killed by") == 0;
}

// The child's side: builds the runtime, then leaves the process with exit(),
// the way a game does that never calls TavoShutdown.
TEST(TavoRuntimeLifetime, ChildScenario) {
    const char* scenario = std::getenv(kScenarioVariable);
    const char* folder = std::getenv(kFolderVariable);
    if (!scenario || !folder) GTEST_SKIP() << "runs only as the child of the tests below";
    const std::string which = scenario;
    if (which == "core-exit-without-shutdown") {
        Kest::cTavoRuntime::Init(folder, nullptr);
        const double value = 0.5;
        Kest::cTavoRuntime::EventV("Sfx Volume", 1, &value);
        std::exit(Kest::cTavoRuntime::IsInitialised() ? 0 : 3);
    }
    if (which != "library-exit-without-shutdown" && which != "library-exit-after-shutdown")
        FAIL() << "no such child scenario: " << which;
    void* library = dlopen(TAVO_API_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) std::exit(4);
    auto init = reinterpret_cast<void (*)(const char*, void*)>(dlsym(library, "TavoInit"));
    auto shutdown = reinterpret_cast<void (*)()>(dlsym(library, "TavoShutdown"));
    auto event = reinterpret_cast<void (*)(const char*, float)>(dlsym(library, "TavoEvent_F"));
    if (!init || !shutdown || !event) std::exit(5);
    init(folder, nullptr);
    event("Sfx Volume", 0.5f);
    if (which == "library-exit-after-shutdown") shutdown();
    // The library stays loaded: its unload step runs after the exit's own.
    std::exit(0);
}

TEST(TavoRuntimeLifetime, LeavingTheProcessTakesTheRuntimeDownInOrder) {
    const char* kScenarios[] = {"core-exit-without-shutdown", "library-exit-without-shutdown",
                                "library-exit-after-shutdown"};
    for (const char* scenario : kScenarios) {
        bayvane::test::TempFolder dir("tavo-lifetime");
        WriteArchive(dir);
        const std::string printed = RunScenario(scenario, dir);
        EXPECT_FALSE(ShowsASanitizerReport(printed)) << scenario << ":\n" << printed;
    }
}

// A host that links the library as the game does, plays and returns from main
// without TavoShutdown: the library's unload step then runs inside the exit,
// after the statics of the host and of the runtime are gone. Loaded with
// dlopen and never closed, the exit's order is the other way round.
TEST(TavoRuntimeLifetime, AHostReturningFromMainWithoutShutdownEndsCleanly) {
    for (const char* host : {TAVO_EXIT_HOST_PATH, TAVO_EXIT_HOST_DLOPEN_PATH}) {
        bayvane::test::TempFolder dir("tavo-host");
        dir.Write("Sounds.TAV", Kest::test::PackOrFail("Sounds.TAV", PlayableProject()));
        const std::string printed = RunChild({host, dir.Str()}, {{"TAVO_AUDIO_OUTPUT", "null"}}, dir);
        EXPECT_EQ(printed.substr(0, 2000), "") << host;
    }
}

// Events from two threads while a third starts and stops the runtime: no
// event may reach a sound system that is being built or freed.
TEST(TavoRuntimeLifetime, EventsRacingStartAndStopNeverSeeAFreedRuntime) {
    bayvane::test::TempFolder dir("tavo-race");
    WriteArchive(dir);
    const std::string folder = dir.Str();
    constexpr int kCycles = 12;
    std::atomic<bool> done{false};
    std::atomic<int> events{0};
    auto sendEvents = [&](float value) {
        while (!done.load()) {
            const double widened = value;
            Kest::cTavoRuntime::EventV("Sfx Volume", 1, &widened);
            Kest::cTavoRuntime::EventV("Pause", 0, nullptr);
            Kest::cTavoRuntime::EventV("Unpause", 0, nullptr);
            events.fetch_add(1);
        }
    };
    std::vector<std::thread> senders;
    senders.emplace_back(sendEvents, 0.25f);
    senders.emplace_back(sendEvents, 0.75f);
    int cycles = 0;
    for (; cycles < kCycles; ++cycles) {
        Kest::cTavoRuntime::Init(folder.c_str(), nullptr);
        EXPECT_TRUE(Kest::cTavoRuntime::IsInitialised());
        std::this_thread::yield();
        Kest::cTavoRuntime::Shutdown();
    }
    done.store(true);
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(cycles, kCycles);
    EXPECT_GT(events.load(), 0);
    EXPECT_FALSE(Kest::cTavoRuntime::IsInitialised());
}

// Threads that never stop sending events must not hold a shut-down (or the
// next start-up) off: each gets the runtime within a bounded time. A step that
// does not end in time is reported and the senders are stopped, so that the
// test ends either way.
TEST(TavoRuntimeLifetime, StartAndShutdownGetTheRuntimeWhileEventsKeepComing) {
    using namespace std::chrono_literals;
    bayvane::test::TempFolder dir("tavo-busy");
    dir.Write("Sounds.TAV", Kest::test::PackOrFail("Sounds.TAV", PlayableProject()));
    const std::string folder = dir.Str();
    constexpr int kSenders = 4;
    constexpr int kCycles = 3;
    std::atomic<bool> done{false};
    std::atomic<long> events{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&] {
            const double value = 0.5;
            while (!done.load()) {
                Kest::cTavoRuntime::EventV("Sfx Volume", 1, &value);
                events.fetch_add(1);
            }
        });
    }
    // Runs one step on a thread of its own; false when it did not end in time.
    std::vector<std::thread> steps;
    auto endsInTime = [&steps](std::function<void()> step) {
        std::packaged_task<void()> task(std::move(step));
        std::future<void> ended = task.get_future();
        steps.emplace_back(std::move(task));
        return ended.wait_for(20s) == std::future_status::ready;
    };
    bool allInTime = true;
    for (int cycle = 0; cycle < kCycles && allInTime; ++cycle) {
        SCOPED_TRACE(cycle);
        allInTime = endsInTime([&folder] { Kest::cTavoRuntime::Init(folder.c_str(), nullptr); });
        EXPECT_TRUE(allInTime) << "start-up held off by the events";
        if (!allInTime) break;
        // Events flow into the running runtime before it is shut down (a minute at most: a bound for senders that
        // never run, not a measure).
        const long before = events.load();
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (events.load() < before + 100 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        EXPECT_GE(events.load(), before + 100);
        allInTime = endsInTime([] { Kest::cTavoRuntime::Shutdown(); });
        EXPECT_TRUE(allInTime) << "shut-down held off by the events";
    }
    // A step held off ends once the events stop.
    done.store(true);
    for (auto& sender : senders) sender.join();
    for (auto& step : steps) step.join();
    Kest::cTavoRuntime::Shutdown();
    EXPECT_FALSE(Kest::cTavoRuntime::IsInitialised());
}

} // namespace
