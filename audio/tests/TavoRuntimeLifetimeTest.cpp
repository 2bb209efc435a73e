// The runtime's life across threads and at the end of the process: events racing start-up and shut-down, exit and
// unload in order
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "system/cTavoRuntime.h"
#include "testing/ArchiveFixtures.h"
#include "testing/TempFolder.h"

namespace {

constexpr const char* kScenarioVariable = "TAVO_LIFETIME_SCENARIO";
constexpr const char* kFolderVariable = "TAVO_LIFETIME_FOLDER";

void WriteArchive(const bayvane::test::TempFolder& dir) {
    dir.Write("Sounds.TAV", Kest::test::PackOrFail("Sounds.TAV", Kest::test::ProjectXml({})));
}

// Runs one scenario of the child below in a process of its own, its errors
// into a file; what the process printed, or why it did not end normally.
std::string RunScenario(const std::string& scenario, const bayvane::test::TempFolder& dir) {
    const std::string log = dir.Str("stderr.txt");
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        setenv(kScenarioVariable, scenario.c_str(), 1);
        setenv(kFolderVariable, dir.Str().c_str(), 1);
        const std::string filter = "--gtest_filter=TavoRuntimeLifetime.ChildScenario";
        char* const argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), nullptr};
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "waitpid failed";
    std::string printed = dir.Read("stderr.txt");
    if (!WIFEXITED(status)) return "killed by signal " + std::to_string(WTERMSIG(status)) + "\n" + printed;
    if (WEXITSTATUS(status) != 0) return "exit code " + std::to_string(WEXITSTATUS(status)) + "\n" + printed;
    return printed;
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

} // namespace
