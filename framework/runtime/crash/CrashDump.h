#pragma once
// WriteMiniDump: the text crash report "crash.dmp" written from inside a fault handler, and the facts it needs.

#include <signal.h>
#include <ucontext.h>

#include <string>

namespace vux {
namespace impl {

enum class FaultKind {
    // A fatal signal: the signal information and the interrupted context are known.
    Signal,
    // A C++ exception that nothing caught: std::terminate ran on the thrower's stack.
    UncaughtException,
};

// What a fault handler knows about the fault it reports.
struct FaultInfo {
    FaultKind kind = FaultKind::Signal;
    // The signal that was delivered, or that ends the process after the report.
    int signal = 0;
    const siginfo_t* signalInfo = nullptr;
    const ucontext_t* context = nullptr;
    // An uncaught exception: its mangled type name and its message, when known.
    const char* exceptionType = nullptr;
    const char* exceptionMessage = nullptr;
};

// Reads what the report names but cannot find out inside a signal handler
// (the program's path, load address and build id) and loads the unwinder,
// whose first use allocates. Idempotent; call before any fault.
void PrepareCrashReport();
// The program's banner line at the top of the report (the log's start
// banner). Any length is accepted; the report keeps its first 2 KiB.
void SetCrashReportBanner(const std::wstring& banner);

} // namespace impl

// Writes the crash report to `path`, creating its missing folders: a text
// file with the sections "== Program ==", "== Signal ==", "== Registers ==",
// "== Backtrace ==", "== Build id ==", "== Memory map ==" and a closing
// "== End ==" (a report cut short lacks it). Addresses are given with the
// program's build id and memory map, so that they can be looked up offline
// (addr2line). Uses async-signal-safe calls only, fails silently at every
// step, and writes no log line: it runs inside the fault handler.
void WriteMiniDump(const std::wstring& path, const impl::FaultInfo& info) noexcept;

} // namespace vux
