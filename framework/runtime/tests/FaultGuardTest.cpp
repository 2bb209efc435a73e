// Tests of the fault guard: faults reported in forked children, the crash report, the tear-down and final handlers
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DebugLog.h"
#include "core/Exception.h"
#include "core/FrameworkSingleton.h"
#include "core/Log.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/UserDataSandbox.h"
#include "runtime/crash/CrashDump.h"
#include "runtime/crash/CrashMonitor.h"
#include "runtime/crash/FaultGuardPosix.h"
#include "runtime/crash/UnsafeRun.h"
#include "runtime/testing/ChildProcess.h"
#include "testing/EnvironmentGuard.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using vux::impl::FaultGuardPosix;
using vux::test::DescribeWaitStatus;
using vux::test::ReadFileBytes;
using vux::test::RunInChild;

const std::wstring kBanner = L"Bayvane 1.0.16 fault test";
const char* const kSections[] = {"== Program ==\n",  "== Signal ==\n",     "== Registers ==\n", "== Backtrace ==\n",
                                 "== Build id ==\n", "== Memory map ==\n", "== End ==\n"};

// The date, time and clock of each line prefix become "@".
std::string WithoutTimes(const std::string& text) {
    static const std::regex prefix(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d \d+\.\d{6} )");
    return std::regex_replace(text, prefix, "@ ");
}

// Each line's prefix as wall-clock time and log clock.
struct Stamp {
    std::time_t wall;
    double clock;
};

std::vector<Stamp> Stamps(const std::string& log) {
    static const std::regex prefix(R"((\d\d)/(\d\d)/(\d\d) (\d\d):(\d\d):(\d\d) (\d+\.\d{6}) )");
    std::vector<Stamp> stamps;
    for (auto at = std::sregex_iterator(log.begin(), log.end(), prefix); at != std::sregex_iterator(); ++at) {
        std::tm local{};
        local.tm_mon = std::stoi((*at)[1]) - 1;
        local.tm_mday = std::stoi((*at)[2]);
        local.tm_year = std::stoi((*at)[3]) + 100;
        local.tm_hour = std::stoi((*at)[4]);
        local.tm_min = std::stoi((*at)[5]);
        local.tm_sec = std::stoi((*at)[6]);
        local.tm_isdst = -1;
        stamps.push_back({std::mktime(&local), std::stod((*at)[7])});
    }
    return stamps;
}

// Where the sections start; npos for a missing one.
std::vector<std::size_t> SectionPositions(const std::string& report) {
    std::vector<std::size_t> positions;
    for (const char* section : kSections) positions.push_back(report.find(section));
    return positions;
}

void ExpectAllSectionsInOrder(const std::string& report) {
    const std::vector<std::size_t> positions = SectionPositions(report);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ASSERT_NE(positions[i], std::string::npos) << "missing " << kSections[i] << report;
        if (i > 0) {
            EXPECT_LT(positions[i - 1], positions[i]) << kSections[i];
        }
    }
}

// The build id of the running program, found independently of the report:
// its bytes lie in the program file's first pages.
bool ProgramFileHolds(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    std::ifstream program("/proc/self/exe", std::ios::binary);
    std::string head(1 << 16, '\0');
    program.read(head.data(), static_cast<std::streamsize>(head.size()));
    return !bytes.empty() && head.find(bytes) != std::string::npos;
}

// One backtrace line: index, address, the fault mark, then module(symbol+offset)[address].
const std::regex kFrameLine(R"(#\d\d+ 0x[0-9a-f]{16} (fault )?(\S+)\(([^)]*)\)\[0x[0-9a-f]+\])");

// Finds `function` among the frames the way it is found offline: the frame's
// offset in the program file against the function's, the program's load
// address taken from the report (a forked child shares the parent's layout).
void ExpectFrameIn(const std::string& report, const void* function, bool faultsInIt) {
    std::smatch load;
    ASSERT_TRUE(std::regex_search(report, load, std::regex("\nLoad address: 0x([0-9a-f]{16})\n")));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(function) - std::stoull(load[1], nullptr, 16);
    // Larger than any of the small functions above, even instrumented.
    constexpr std::uintptr_t kReach = 1024;
    std::smatch count;
    ASSERT_TRUE(std::regex_search(report, count, std::regex("\nFrames: (\\d+)")));
    int frames = 0;
    bool found = false;
    bool faultFound = false;
    const std::size_t begin = report.find("== Backtrace ==\n");
    std::istringstream lines(report.substr(begin, report.find("== Build id ==") - begin));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#", 0) != 0) continue;
        std::smatch frame;
        ASSERT_TRUE(std::regex_match(line, frame, kFrameLine)) << line;
        ++frames;
        const std::string module = frame[2];
        const std::string place = frame[3];
        if (module.find("vux_runtime_tests") == std::string::npos || place.rfind("+0x", 0) != 0) continue;
        const std::uintptr_t offset = std::stoull(place.substr(3), nullptr, 16);
        if (offset >= start && offset - start < kReach) {
            found = true;
            if (frame[1].matched) faultFound = true;
        }
    }
    EXPECT_EQ(frames, std::stoi(count[1]));
    EXPECT_TRUE(found) << "no frame within the function at offset " << std::hex << start;
    if (faultsInIt) {
        EXPECT_TRUE(faultFound) << "the fault is not marked in the function at offset " << std::hex << start;
    }
}

struct FunctionCall : vux::UnsafeFunction {
    explicit FunctionCall(void (*function)()) : m_function(function) {}
    void Call() override { m_function(); }
    void (*m_function)();
};

// Not stopped by the undefined-behaviour checks: the fault itself is under test.
[[gnu::no_sanitize_undefined]] void WriteThroughNull() {
    volatile int* volatile target = nullptr;
    *target = 1;
}

void ThrowRuntimeError() { throw std::runtime_error("the game state broke"); }

void ThrowFrameworkException() { throw vux::Exception(L"A framework error escaped"); }

void CallAbort() { std::abort(); }

volatile long g_unreachableDepth = -1;

// Each call hands its frame to the next and uses it after the call returns,
// so the recursion can become neither a loop nor a tail call.
int Recurse(const volatile char* caller, long depth) {
    volatile char frame[512];
    frame[0] = caller[0];
    frame[511] = 1;
    if (depth == g_unreachableDepth) return frame[0];
    return Recurse(frame, depth + 1) + frame[511];
}

void OverflowTheStack() {
    const volatile char start[1] = {0};
    (void)Recurse(start, 0);
}

struct FaultCase {
    const char* name;
    void (*fault)();
    // Run on a thread of its own: nothing above it catches, as above main.
    bool ownThread;
    int signal;
    // A function the backtrace must show, found by its offset in the program
    // as addr2line would; with `faultsInIt`, the frame marked as the fault.
    const void* frameIn;
    bool faultsInIt;
    // What the report says about the fault.
    std::vector<std::string> reportLines;
    // What the fault logs itself before the guard's lines.
    std::string ownLogLines;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// A run in a child process, with its per-user data in a temporary folder.
class ChildRunTest : public ::testing::Test {
protected:
    ChildRunTest() { ::tzset(); }

    fs::path Location() const { return sandbox.GetLocation(); }
    fs::path LogFolder() const { return Location() / "ProgramLog" / "Current"; }
    fs::path Report() const { return LogFolder() / "crash.dmp"; }
    fs::path ThreadFile() const { return sandbox.GetRoot() / "faulting-thread"; }

    // In the child: the log on and written, the monitor started, the guard prepared.
    void StartLoggedRun() const {
        vux::DebugLog& log = vux::DebugLog::Instance();
        log.SetHeaderLines({kBanner});
        log.SetEnabled(true);
        vux::CrashMonitor::Instance().Start();
        FaultGuardPosix::Prepare();
        FaultGuardPosix::SetBanner(kBanner);
        vux::Log(vux::LogInfo) << "Before the fault.";
    }

    // In the child: tells the parent which thread faults, then faults under UnsafeRun.
    void FaultUnderUnsafeRun(void (*fault)()) const {
        std::ofstream(ThreadFile()) << ::syscall(SYS_gettid);
        FunctionCall call(fault);
        vux::UnsafeRun(call);
    }

    vux::test::UserDataSandbox sandbox;
    // Local time half an hour off whole hours from UTC, so that the guard's
    // time stamps are checked against the log's beyond the hour; the zone is
    // read again once the variable is back.
    struct ZoneReset {
        ~ZoneReset() { ::tzset(); }
    } zoneReset;
    bayvane::test::EnvironmentGuard zone{"TZ", "XST-5:30"};
};

class FaultGuardTest : public ChildRunTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultGuardTest, FaultIsLoggedAndReportedAndEndsTheProcessByItsSignal) {
    const FaultCase& c = GetParam();
    const int status = RunInChild([&] {
        StartLoggedRun();
        if (c.ownThread)
            vux::test::RunOnBareThread([&] { FaultUnderUnsafeRun(c.fault); });
        else
            FaultUnderUnsafeRun(c.fault);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
        << "expected signal " << c.signal << ", got " << DescribeWaitStatus(status);

    const std::string reportPath = LogFolder().string() + "/crash.dmp";
    const std::string log = ReadFileBytes(LogFolder() / "vux1-debug.log");
    const std::string tail = "@ (Info) Before the fault.\r\n" + c.ownLogLines +
                             "@ (Error) Unhadled structured exception happened during UnsafeRun.\r\n"
                             "@ (Error) Crash dump created :" +
                             reportPath;
    const std::string plain = WithoutTimes(log);
    EXPECT_TRUE(plain.size() >= tail.size() && plain.compare(plain.size() - tail.size(), tail.size(), tail) == 0)
        << "the log ends:\n"
        << plain.substr(plain.size() > 400 ? plain.size() - 400 : 0);
    // The guard's time stamps continue the log's own: never before its last line, and within a minute of it (the
    // fault's report takes what the machine lets it; a stamp on another clock or another origin is hours or years
    // off).
    const std::vector<Stamp> stamps = Stamps(log);
    ASSERT_GE(stamps.size(), 3u);
    const Stamp& before = stamps[stamps.size() - 3];
    for (std::size_t i = stamps.size() - 2; i < stamps.size(); ++i) {
        EXPECT_LE(std::abs(std::difftime(stamps[i].wall, before.wall)), 60.0) << "line " << i;
        EXPECT_GE(stamps[i].clock, before.clock) << "line " << i;
        EXPECT_LE(stamps[i].clock - before.clock, 60.0) << "line " << i;
    }

    const std::string report = ReadFileBytes(Report());
    ExpectAllSectionsInOrder(report);
    EXPECT_NE(report.find("== Program ==\n" + vux::WideToUtf8(kBanner) + "\n"), std::string::npos) << report;
    for (const std::string& line : c.reportLines) EXPECT_NE(report.find(line + "\n"), std::string::npos) << line;
    EXPECT_NE(report.find("\nThread: " + ReadFileBytes(ThreadFile()) + "\n"), std::string::npos);
    std::smatch buildId;
    ASSERT_TRUE(std::regex_search(report, buildId, std::regex("\nBuild id: ([0-9a-f]{40,})\n"))) << report;
    EXPECT_TRUE(ProgramFileHolds(buildId[1])) << buildId[1];
    ExpectFrameIn(report, GetParam().frameIn, GetParam().faultsInIt);
    EXPECT_NE(report.find("r-xp"), std::string::npos) << "no memory map";
    EXPECT_NE(report.find("vux_runtime_tests"), std::string::npos);

    EXPECT_TRUE(fs::exists(Location() / "ProgramData" / "RunGuard")) << "the guard file must stay";
}

const std::string kNoContext = "none: no interrupted context";

const void* Code(void (*function)()) { return reinterpret_cast<const void*>(function); }

const FaultCase kFaultCases[] = {
    {"NullWrite",
     &WriteThroughNull,
     false,
     SIGSEGV,
     Code(&WriteThroughNull),
     true,
     {"Signal: 11 SIGSEGV", "Code: 1 address not mapped", "Address: 0x0000000000000000"},
     ""},
    {"NullWriteOnAnotherThread",
     &WriteThroughNull,
     true,
     SIGSEGV,
     Code(&WriteThroughNull),
     true,
     {"Signal: 11 SIGSEGV"},
     ""},
    {"StackOverflow",
     &OverflowTheStack,
     true,
     SIGSEGV,
     reinterpret_cast<const void*>(&Recurse),
     true,
     {"Signal: 11 SIGSEGV"},
     ""},
    {"Abort",
     &CallAbort,
     false,
     SIGABRT,
     Code(&CallAbort),
     false,
     {"Signal: 6 SIGABRT", "Code: -6 sent to the thread"},
     ""},
    {"UncaughtRuntimeError",
     &ThrowRuntimeError,
     true,
     SIGABRT,
     Code(&ThrowRuntimeError),
     false,
     {"Exception type: St13runtime_error", "Exception message: the game state broke", kNoContext},
     ""},
    {"UncaughtFrameworkException",
     &ThrowFrameworkException,
     true,
     SIGABRT,
     Code(&ThrowFrameworkException),
     false,
     {"Exception type: N3vux9ExceptionE", "Exception message: A framework error escaped", kNoContext},
     "@ (Exception) A framework error escaped\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultGuardTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ChildRunTest, AReportThatCannotBeWrittenStillLeavesBothLogLines) {
    const int status = RunInChild([&] {
        StartLoggedRun();
        // A folder in the report's place, made after the log moved the previous run's files away.
        fs::create_directories(Report() / "in-the-way");
        FaultUnderUnsafeRun(&WriteThroughNull);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << DescribeWaitStatus(status);
    EXPECT_TRUE(fs::is_directory(Report()));
    const std::string log = WithoutTimes(ReadFileBytes(LogFolder() / "vux1-debug.log"));
    EXPECT_NE(log.find("@ (Error) Unhadled structured exception happened during UnsafeRun.\r\n"
                       "@ (Error) Crash dump created :" +
                       Report().string()),
              std::string::npos)
        << log;
}

TEST_F(ChildRunTest, WithTheLogOffOnlyTheReportIsWritten) {
    const int status = RunInChild([&] {
        vux::DebugLog::Instance();
        FaultUnderUnsafeRun(&WriteThroughNull);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << DescribeWaitStatus(status);
    EXPECT_FALSE(fs::exists(LogFolder() / "vux1-debug.log"));
    ExpectAllSectionsInOrder(ReadFileBytes(Report()));
}

// The report written directly, outside any handler.
class CrashReportTest : public ::testing::Test {
protected:
    bayvane::test::TempFolder folder{"bayvane-crash-report"};
};

TEST_F(CrashReportTest, CreatesTheMissingFoldersAndDescribesTheSignal) {
    vux::impl::PrepareCrashReport();
    ucontext_t context{};
    ASSERT_EQ(::getcontext(&context), 0);
    siginfo_t signalInfo{};
    signalInfo.si_signo = SIGBUS;
    signalInfo.si_code = BUS_ADRERR;
    signalInfo.si_addr = reinterpret_cast<void*>(0x1234);
    vux::impl::FaultInfo info;
    info.signal = SIGBUS;
    info.signalInfo = &signalInfo;
    info.context = &context;
    // "\" is a character of a folder's name, as in the per-user folder's path the rest of the program writes to.
    vux::WriteMiniDump(folder.Wide("one") + L"\\two/three/crash.dmp", info);
    EXPECT_FALSE(fs::exists(folder.Path("one")));

    const std::string report = folder.Read("one\\two/three/crash.dmp");
    ExpectAllSectionsInOrder(report);
    for (const char* line : {"\nSignal: 7 SIGBUS\n", "\nCode: 2 address does not exist\n",
                             "\nAddress: 0x0000000000001234\n", "\nRIP 0x", "\nEFL 0x"})
        EXPECT_NE(report.find(line), std::string::npos) << line;
    EXPECT_EQ(report.substr(report.size() - 10), "== End ==\n");
}

TEST_F(CrashReportTest, APlaceThatCannotBeWrittenIsPassedOverSilently) {
    folder.Write("file", "a file, not a folder");
    vux::impl::FaultInfo info;
    info.signal = SIGSEGV;
    const std::wstring tooLong = folder.Wide() + L"/" + std::wstring(5000, L'x');
    for (const std::wstring& path : {folder.Wide("file/crash.dmp"), tooLong, std::wstring()}) {
        vux::WriteMiniDump(path, info);
    }
    EXPECT_FALSE(fs::exists(folder.Path("file/crash.dmp")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// Deleting the framework singletons, as the tear-down does.
struct DeleteAllSingletons : vux::UnsafeFunction {
    void Call() override { vux::DestroyAllSingletons(); }
};

struct ThrowingCall : vux::UnsafeFunction {
    void Call() override { ThrowRuntimeError(); }
};

struct QuietSingleton : vux::FrameworkSingleton {};

struct FaultingSingleton : vux::FrameworkSingleton {
    ~FaultingSingleton() override { WriteThroughNull(); }
};

// Destructors do not let exceptions out: this one ends in std::terminate.
struct ThrowingSingleton : vux::FrameworkSingleton {
    ~ThrowingSingleton() override { ThrowRuntimeError(); }
};

struct TeardownCase {
    const char* name;
    void (*createSingleton)();
    bool deleterThrows;
    int exitCode;
};

void PrintTo(const TeardownCase& c, std::ostream* out) { *out << c.name; }

class TeardownTest : public ::testing::TestWithParam<TeardownCase> {};

TEST_P(TeardownTest, AFailingTeardownEndsTheProcessWithItsOwnStatus) {
    const TeardownCase& c = GetParam();
    const int status = RunInChild([&] {
        c.createSingleton();
        DeleteAllSingletons deleteAll;
        ThrowingCall throwing;
        FaultGuardPosix::RunTeardown(c.deleterThrows ? static_cast<vux::UnsafeFunction&>(throwing) : deleteAll);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode)
        << "expected exit " << c.exitCode << ", got " << DescribeWaitStatus(status);
}

const TeardownCase kTeardownCases[] = {
    {"DestructorFaults", [] { vux::SingletonHolderT<FaultingSingleton>::Instance(); }, false, 173},
    {"DestructorThrows", [] { vux::SingletonHolderT<ThrowingSingleton>::Instance(); }, false, 173},
    {"DeleterThrows", [] { vux::SingletonHolderT<QuietSingleton>::Instance(); }, true, 173},
    {"Orderly", [] { vux::SingletonHolderT<QuietSingleton>::Instance(); }, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Teardowns, TeardownTest, ::testing::ValuesIn(kTeardownCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct FinalCase {
    const char* name;
    void (*fault)();
    int exitCode;
};

void PrintTo(const FinalCase& c, std::ostream* out) { *out << c.name; }

class FinalHandlersTest : public ChildRunTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(FinalHandlersTest, AFaultAfterTheTeardownEndsTheProcessWithoutAReport) {
    const FinalCase& c = GetParam();
    const int status = RunInChild([&] {
        StartLoggedRun();
        FunctionCall nothing([] {});
        vux::UnsafeRun(nothing);
        FaultGuardPosix::RunTeardown(nothing);
        FaultGuardPosix::InstallFinalHandlers();
        vux::test::RunOnBareThread(c.fault);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode)
        << "expected exit " << c.exitCode << ", got " << DescribeWaitStatus(status);
    EXPECT_FALSE(fs::exists(Report()));
    const std::string log = ReadFileBytes(LogFolder() / "vux1-debug.log");
    EXPECT_NE(log.find("(Info) UnsafeRun called successfully."), std::string::npos);
    EXPECT_EQ(log.find("(Error)"), std::string::npos) << log;
}

const FinalCase kFinalCases[] = {
    {"Fault", &WriteThroughNull, 128 + SIGSEGV},
    {"Abort", &CallAbort, 128 + SIGABRT},
    {"UncaughtException", &ThrowRuntimeError, vux::impl::kFinalTerminateExitCode},
};

INSTANTIATE_TEST_SUITE_P(Faults, FinalHandlersTest, ::testing::ValuesIn(kFinalCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Puts back the actions of the fatal signals and the terminate handler.
class HandlersGuard {
public:
    HandlersGuard() : m_terminate(std::get_terminate()) {
        for (std::size_t i = 0; i < std::size(vux::impl::kFatalSignals); ++i)
            ::sigaction(vux::impl::kFatalSignals[i], nullptr, &m_actions[i]);
    }
    ~HandlersGuard() {
        for (std::size_t i = 0; i < std::size(vux::impl::kFatalSignals); ++i)
            ::sigaction(vux::impl::kFatalSignals[i], &m_actions[i], nullptr);
        std::set_terminate(m_terminate);
    }
    HandlersGuard(const HandlersGuard&) = delete;
    HandlersGuard& operator=(const HandlersGuard&) = delete;

private:
    std::terminate_handler m_terminate;
    struct sigaction m_actions[std::size(vux::impl::kFatalSignals)];
};

void EarlierHandler(int) {}
[[noreturn]] void EarlierTerminate() { std::abort(); }

// Which handlers are in place: the earlier ones or others.
struct HandlerState {
    bool allEarlier = true;
    bool noneEarlier = true;
    bool allOnAlternateStack = true;
    bool terminateEarlier = false;
    std::size_t alternateStackSize = 0;
};

HandlerState ReadHandlers() {
    HandlerState state;
    for (const int signal : vux::impl::kFatalSignals) {
        struct sigaction action {};
        ::sigaction(signal, nullptr, &action);
        const bool earlier = !(action.sa_flags & SA_SIGINFO) && action.sa_handler == &EarlierHandler;
        state.allEarlier = state.allEarlier && earlier;
        state.noneEarlier = state.noneEarlier && !earlier;
        state.allOnAlternateStack = state.allOnAlternateStack && (action.sa_flags & SA_ONSTACK);
    }
    state.terminateEarlier = std::get_terminate() == &EarlierTerminate;
    stack_t stack{};
    if (::sigaltstack(nullptr, &stack) == 0 && !(stack.ss_flags & SS_DISABLE)) state.alternateStackSize = stack.ss_size;
    return state;
}

struct ReadHandlersCall : vux::UnsafeFunction {
    void Call() override {
        during = ReadHandlers();
        if (throws) ThrowRuntimeError();
    }
    bool throws = false;
    HandlerState during;
};

class UnsafeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before the recorder: the log installs its own line provider.
        vux::DebugLog::Instance();
        struct sigaction earlier {};
        earlier.sa_handler = &EarlierHandler;
        sigemptyset(&earlier.sa_mask);
        for (const int signal : vux::impl::kFatalSignals) ::sigaction(signal, &earlier, nullptr);
        std::set_terminate(&EarlierTerminate);
        log.emplace();
    }

    vux::test::UserDataSandbox sandbox;
    const HandlersGuard handlers;
    std::optional<vux::test::LogRecorder> log;
};

TEST_F(UnsafeRunTest, ANormalReturnIsLoggedAndPutsTheEarlierHandlersBack) {
    EXPECT_EQ(vux::GetCrashDumpPath(),
              vux::Utf8ToWide((sandbox.GetLocation() / "ProgramLog/Current/crash.dmp").string()));
    ReadHandlersCall call;
    vux::UnsafeRun(call);
    EXPECT_TRUE(call.during.noneEarlier);
    EXPECT_TRUE(call.during.allOnAlternateStack);
    EXPECT_FALSE(call.during.terminateEarlier);
    EXPECT_GE(call.during.alternateStackSize, 64u * 1024u);

    const HandlerState after = ReadHandlers();
    EXPECT_TRUE(after.allEarlier);
    EXPECT_TRUE(after.terminateEarlier);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"(Info) UnsafeRun called successfully."}));
}

TEST_F(UnsafeRunTest, AnExceptionCaughtAboveLeavesWithoutTheSuccessLineAndPutsTheEarlierHandlersBack) {
    ReadHandlersCall call;
    call.throws = true;
    EXPECT_THROW(vux::UnsafeRun(call), std::runtime_error);
    EXPECT_TRUE(call.during.noneEarlier);
    const HandlerState after = ReadHandlers();
    EXPECT_TRUE(after.allEarlier);
    EXPECT_TRUE(after.terminateEarlier);
    EXPECT_TRUE(log->Lines().empty());
}

} // namespace
