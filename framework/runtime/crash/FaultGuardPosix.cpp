// The fault guard on Linux: signal and terminate handlers, their alternate stacks and the texts prepared for them
#include "runtime/crash/FaultGuardPosix.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <typeinfo>

#include "core/Conversions.h"
#include "core/DebugLog.h"
#include "core/FrameworkSingleton.h"
#include "core/Log.h"
#include "core/System.h"
#include "runtime/crash/SignalSafeWriter.h"
#include "runtime/crash/UnsafeRun.h"

namespace vux::impl {
namespace {

// Room for the report writer and the unwinder; sanitizer builds need more than a plain one.
constexpr std::size_t kAlternateStackSize = 256 * 1024;
// How long a thread that faults while another one reports waits for that report.
constexpr int kWaitForReportTenths = 300;

// What the fault path writes, built outside any handler. Two sets, so that a
// refresh never changes the set a handler may be reading.
struct PreparedTexts {
    std::wstring reportPath;
    std::string reportPathUtf8;
    std::string logPath;
    long utcOffsetSeconds = 0;
    // The log's clock (System::GetTime) in milliseconds at a monotonic instant.
    std::int64_t systemMilliseconds = 0;
    std::int64_t monotonicMilliseconds = 0;
};

PreparedTexts g_texts[2];
std::atomic<int> g_activeTexts{0};
std::once_flag g_prepareOnce;
std::atomic<FaultGuardPosix::FaultHandler> g_faultHandler{nullptr};
// The thread that reports a fault; 0 while none does.
std::atomic<pid_t> g_faultingThread{0};
char g_exceptionMessage[1024];

pid_t CurrentThreadId() noexcept { return static_cast<pid_t>(::syscall(SYS_gettid)); }

std::int64_t Milliseconds(clockid_t clock) noexcept {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// An alternate signal stack for one thread, with an inaccessible area below
// it so that overrunning it faults instead of writing over other memory.
class AlternateStack {
public:
    AlternateStack() = default;
    ~AlternateStack() {
        if (m_mapping == nullptr) return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == Usable()) {
            // Still in use by a handler on the way out: left mapped.
            if (current.ss_flags & SS_ONSTACK) return;
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        ::munmap(m_mapping, kGuardSize + kAlternateStackSize);
    }
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

    // Keeps a large enough stack the thread has already (the sanitizers set up their own).
    void Install() noexcept {
        stack_t current{};
        if (::sigaltstack(nullptr, &current) != 0) return;
        if (current.ss_flags & SS_ONSTACK) return;
        if (!(current.ss_flags & SS_DISABLE) && current.ss_size >= kAlternateStackSize) return;
        if (m_mapping == nullptr) {
            void* mapping = ::mmap(nullptr, kGuardSize + kAlternateStackSize, PROT_READ | PROT_WRITE,
                                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
            if (mapping == MAP_FAILED) return;
            ::mprotect(mapping, kGuardSize, PROT_NONE);
            m_mapping = mapping;
        }
        stack_t ours{};
        ours.ss_sp = Usable();
        ours.ss_size = kAlternateStackSize;
        ::sigaltstack(&ours, nullptr);
    }

private:
    static constexpr std::size_t kGuardSize = 64 * 1024;

    void* Usable() const { return static_cast<char*>(m_mapping) + kGuardSize; }

    void* m_mapping = nullptr;
};

thread_local AlternateStack t_alternateStack;

// The log's own line prefix: "MM/DD/YY HH:MM:SS", the log's clock in seconds
// with six decimals, the level tag.
void WriteLinePrefix(SignalSafeWriter& out, const PreparedTexts& texts, int level) noexcept {
    const std::int64_t local = Milliseconds(CLOCK_REALTIME) / 1000 + texts.utcOffsetSeconds;
    std::int64_t days = local / 86400;
    std::int64_t seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    auto two = [&out](std::int64_t value) { out.Unsigned(static_cast<unsigned long long>(value % 100), 2); };
    two(month);
    out.Text("/");
    two(day);
    out.Text("/");
    two(year);
    out.Text(" ");
    two(seconds / 3600);
    out.Text(":");
    two(seconds / 60 % 60);
    out.Text(":");
    two(seconds % 60);

    std::int64_t clock = texts.systemMilliseconds + (Milliseconds(CLOCK_MONOTONIC) - texts.monotonicMilliseconds);
    if (clock < 0) clock = 0;
    out.Text(" ").Decimal(clock / 1000).Text(".").Unsigned(static_cast<unsigned long long>(clock % 1000), 3);
    out.Text("000 ").Text(GetLogLevelTag(level)).Text(" ");
}

// Returns only on the first faulting thread.
void ClaimFault(int signal) noexcept {
    const pid_t self = CurrentThreadId();
    pid_t owner = 0;
    if (g_faultingThread.compare_exchange_strong(owner, self)) return;
    // The report itself faulted.
    if (owner == self) ::_exit(128 + signal);
    // The reporting thread ends the process when it is done.
    for (int i = 0; i < kWaitForReportTenths; ++i) {
        timespec tenth{0, 100000000};
        ::nanosleep(&tenth, nullptr);
    }
    ::_exit(128 + signal);
}

void SetDefaultAction(int signal) noexcept {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void HandleFatalSignal(int signal, siginfo_t* signalInfo, void* context) {
    ClaimFault(signal);
    FaultInfo info;
    info.kind = FaultKind::Signal;
    info.signal = signal;
    info.signalInfo = signalInfo;
    info.context = static_cast<const ucontext_t*>(context);
    if (const FaultGuardPosix::FaultHandler handler = g_faultHandler.load()) handler(info);
    // Blocked until this handler returns, then delivered with the default
    // action: the process dies by the signal, also when it was sent rather
    // than caused by an instruction.
    SetDefaultAction(signal);
    ::raise(signal);
}

// The type and message of the exception that is terminating the program.
void DescribeCurrentException(FaultInfo& info) noexcept {
    if (const std::type_info* type = abi::__cxa_current_exception_type()) info.exceptionType = type->name();
    const std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        const char* message = error.what();
        std::size_t length = 0;
        while (message && message[length] && length + 1 < sizeof g_exceptionMessage) {
            g_exceptionMessage[length] = message[length];
            ++length;
        }
        g_exceptionMessage[length] = '\0';
        info.exceptionMessage = g_exceptionMessage;
    } catch (...) {
        // Not a std::exception: the type name is all there is.
    }
}

[[noreturn]] void HandleTerminate() noexcept {
    ClaimFault(SIGABRT);
    FaultInfo info;
    info.kind = FaultKind::UncaughtException;
    info.signal = SIGABRT;
    DescribeCurrentException(info);
    if (const FaultGuardPosix::FaultHandler handler = g_faultHandler.load()) handler(info);
    // The abort must not be reported a second time.
    SetDefaultAction(SIGABRT);
    std::abort();
}

void ExitAfterTeardownSignal(int, siginfo_t*, void*) { ::_exit(kTeardownFailureExitCode); }

[[noreturn]] void ExitAfterTeardownTerminate() noexcept { ::_exit(kTeardownFailureExitCode); }

void ExitAfterFinalSignal(int signal, siginfo_t*, void*) { ::_exit(128 + signal); }

[[noreturn]] void ExitAfterFinalTerminate() noexcept { ::_exit(kFinalTerminateExitCode); }

// `resetToDefault`: the action goes back to the default as the handler is entered.
void InstallForFatalSignals(void (*handler)(int, siginfo_t*, void*), bool resetToDefault, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    if (resetToDefault) action.sa_flags |= static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        ::sigaction(kFatalSignals[i], &action, previous ? &previous[i] : nullptr);
}

void RestoreFatalSignals(const struct sigaction* previous) {
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &previous[i], nullptr);
}

} // namespace

void FaultGuardPosix::Prepare() {
    std::call_once(g_prepareOnce, [] {
        PrepareCrashReport();
        t_alternateStack.Install();
    });
    Refresh();
}

void FaultGuardPosix::Refresh() {
    // A handler is reading the texts.
    if (g_faultingThread.load() != 0) return;
    PreparedTexts& texts = g_texts[1 - g_activeTexts.load()];
    DebugLog& log = DebugLog::Instance();
    texts.reportPath = GetCrashDumpPath();
    texts.reportPathUtf8 = WideToUtf8(texts.reportPath);
    // The file the log opens for its default channel.
    texts.logPath = WideToUtf8(log.GetProgramLogFolder(0) + L"/" + Utf8ToWide(DefaultLogChannelName) + L".log");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    texts.utcOffsetSeconds = ::localtime_r(&now, &local) ? local.tm_gmtoff : 0;
    texts.monotonicMilliseconds = Milliseconds(CLOCK_MONOTONIC);
    texts.systemMilliseconds = std::llround(System::Instance().GetTime() * 1000.0);
    g_activeTexts.store(1 - g_activeTexts.load());
}

void FaultGuardPosix::SetBanner(const std::wstring& banner) { SetCrashReportBanner(banner); }

void FaultGuardPosix::WriteLogLine(int level, std::initializer_list<std::string_view> fragments) noexcept {
    const DebugLog* log = SingletonHolderT<DebugLog>::TryGet();
    if (log == nullptr || !log->IsEnabled()) return;
    const PreparedTexts& texts = g_texts[g_activeTexts.load()];
    if (texts.logPath.empty()) return;
    // Without O_CREAT: a log that was never opened stays absent.
    const int fd = ::open(texts.logPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    {
        SignalSafeWriter out(fd);
        // The log ends a line when the next one starts.
        out.Text("\r\n");
        WriteLinePrefix(out, texts, level);
        for (const std::string_view fragment : fragments) out.Text(fragment);
    }
    ::close(fd);
}

const std::wstring& FaultGuardPosix::GetReportPath() noexcept { return g_texts[g_activeTexts.load()].reportPath; }

std::string_view FaultGuardPosix::GetReportPathUtf8() noexcept { return g_texts[g_activeTexts.load()].reportPathUtf8; }

FaultGuardPosix::Armed::Armed(FaultHandler handler) {
    Prepare();
    // Also when this is not the thread that prepared.
    t_alternateStack.Install();
    // The holder's statics are set up here, so that the handler only reads them.
    SingletonHolderT<DebugLog>::TryGet();
    m_previousHandler = g_faultHandler.exchange(handler);
    InstallForFatalSignals(&HandleFatalSignal, true, m_previousActions);
    m_previousTerminate = std::set_terminate(&HandleTerminate);
}

FaultGuardPosix::Armed::~Armed() {
    std::set_terminate(m_previousTerminate);
    RestoreFatalSignals(m_previousActions);
    g_faultHandler.store(m_previousHandler);
}

void FaultGuardPosix::RunTeardown(UnsafeFunction& function) {
    t_alternateStack.Install();
    struct sigaction previous[std::size(kFatalSignals)];
    InstallForFatalSignals(&ExitAfterTeardownSignal, false, previous);
    const std::terminate_handler previousTerminate = std::set_terminate(&ExitAfterTeardownTerminate);
    try {
        function.Call();
    } catch (...) {
        ::_exit(kTeardownFailureExitCode);
    }
    std::set_terminate(previousTerminate);
    RestoreFatalSignals(previous);
}

void FaultGuardPosix::InstallFinalHandlers() {
    InstallForFatalSignals(&ExitAfterFinalSignal, false, nullptr);
    std::set_terminate(&ExitAfterFinalTerminate);
}

} // namespace vux::impl
