// UnsafeRun and its fault path: two log lines, the display modes given back and the crash report
#include "runtime/crash/UnsafeRun.h"

#include "core/DebugLog.h"
#include "core/Log.h"
#include "display/window/sdl/MonitorsSuperSentry.h"
#include "runtime/crash/CrashDump.h"
#include "runtime/crash/FaultGuardPosix.h"

namespace vux {
namespace {

// Best effort: putting a monitor back goes through the display library, which
// is not safe inside a signal handler. It is only tried when the program did
// change a mode, where leaving the desktop in the game's mode is worse; any
// other crash touches nothing of it.
void RestoreDisplayModes() noexcept {
    impl::MonitorsSuperSentry* sentry = impl::MonitorsSuperSentry::TryGet();
    if (sentry != nullptr && sentry->GetRecordCount() > 0) sentry->RestoreOriginalModes();
}

// Runs inside the fault guard's handler.
void OnUnsafeRunException(const impl::FaultInfo& info) noexcept {
    using impl::FaultGuardPosix;
    FaultGuardPosix::WriteLogLine(LogError, {"Unhadled structured exception happened during UnsafeRun."});
    RestoreDisplayModes();
    WriteMiniDump(FaultGuardPosix::GetReportPath(), info);
    FaultGuardPosix::WriteLogLine(LogError, {"Crash dump created :", FaultGuardPosix::GetReportPathUtf8()});
}

} // namespace

void UnsafeRun(UnsafeFunction& function) {
    // Sets up the holder's statics here: the fault path may only read them.
    impl::MonitorsSuperSentry::TryGet();
    {
        const impl::FaultGuardPosix::Armed guard(&OnUnsafeRunException);
        function.Call();
    }
    Log(LogInfo) << "UnsafeRun called successfully.";
}

std::wstring GetCrashDumpPath() { return DebugLog::Instance().GetProgramLogFolder(0) + L"/crash.dmp"; }

} // namespace vux
