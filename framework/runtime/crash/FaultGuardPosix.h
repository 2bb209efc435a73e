#pragma once
// vux::impl::FaultGuardPosix: the process-wide handlers for fatal signals and uncaught exceptions, and their prepared
// state.

#include <signal.h>

#include <cstddef>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "runtime/crash/CrashDump.h"
#include "runtime/crash/UnsafeFunction.h"

namespace vux::impl {

// The signals that end the process with a report.
inline constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};

// The exit status of a process whose tear-down faulted or threw.
inline constexpr int kTeardownFailureExitCode = 173;
// The exit status of an uncaught exception after the final handlers are in place.
inline constexpr int kFinalTerminateExitCode = 134;

// Catches the fatal signals on any thread, and uncaught C++ exceptions through std::terminate. A signal handler must
// not allocate, so whatever the fault path writes (the paths of the log and
// the report, the log's clock) is prepared beforehand and kept up to date by
// Refresh. The handlers run on an alternate signal stack, so that a stack
// overflow is reported too.
class FaultGuardPosix {
public:
    // Called inside the signal handler, or inside the terminate handler on
    // the thrower's stack, once per process: only async-signal-safe work.
    using FaultHandler = void (*)(const FaultInfo& info) noexcept;

    // Sets up the report's facts, the unwinder and the calling thread's
    // alternate stack, then refreshes. Idempotent; call at framework start.
    static void Prepare();
    // Takes the current paths of the log file and the crash report, and the
    // log's clock. Call whenever the log's place may have changed (after a
    // configuration load); every guarded run refreshes on entry. Main thread
    // only; does nothing once a fault is being reported.
    static void Refresh();
    // The banner line at the top of the crash report.
    static void SetBanner(const std::wstring& banner);

    // For the fault handler. Appends one line of the given level, made of
    // `fragments`, to the default channel's log file, with the log's own line
    // prefix; only when the log is on and the file exists.
    static void WriteLogLine(int level, std::initializer_list<std::string_view> fragments) noexcept;
    // The crash report's path as of the last refresh, wide and in UTF-8.
    static const std::wstring& GetReportPath() noexcept;
    static std::string_view GetReportPathUtf8() noexcept;

    // While it lives, a fault hands its FaultInfo to `handler` and then ends
    // the process by the signal: a handled signal is raised again with its
    // default action, an uncaught exception aborts (SIGABRT). The guard
    // returns nothing to the faulting code. A second fault on the faulting
    // thread meanwhile ends the process at once with status 128 + signal; a
    // fault on another thread waits for the report to be finished. Destroying
    // the guard puts back the handlers it found.
    //
    // An uncaught exception reaches the handler only when nothing above the
    // guarded code catches it: then the run-time calls std::terminate
    // without unwinding, and the report shows the thrower's stack.
    class Armed {
    public:
        explicit Armed(FaultHandler handler);
        ~Armed();
        Armed(const Armed&) = delete;
        Armed& operator=(const Armed&) = delete;

    private:
        FaultHandler m_previousHandler;
        std::terminate_handler m_previousTerminate;
        struct sigaction m_previousActions[std::size(kFatalSignals)];
    };

    // Runs the tear-down's body: a fatal signal, a throw out of `function` or
    // a terminate during it ends the process at once with
    // kTeardownFailureExitCode, without a report. The previous handlers come
    // back when `function` returns.
    static void RunTeardown(UnsafeFunction& function);
    // From now on until the process ends, a fatal signal ends the process
    // with status 128 + signal and std::terminate with
    // kFinalTerminateExitCode, without a report.
    static void InstallFinalHandlers();
};

} // namespace vux::impl
