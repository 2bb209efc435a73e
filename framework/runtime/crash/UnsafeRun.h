#pragma once
// UnsafeRun: runs the game's body under the fault guard, and the path of the crash report it writes.

#include <string>

#include "runtime/crash/UnsafeFunction.h"

namespace vux {

// Calls function.Call() under the fault guard and logs "UnsafeRun called
// successfully." when it returns. A fault inside (a fatal signal, or an
// exception that nothing catches) logs "Unhadled structured exception
// happened during UnsafeRun.", gives changed display modes back, writes the
// crash report to GetCrashDumpPath() and logs "Crash dump created :" with its
// path; then the process dies by the signal (SIGABRT for an exception).
// Nothing of the tear-down runs, so the crash monitor's guard file stays.
// The signal handlers found on entry are back when Call returns or throws.
void UnsafeRun(UnsafeFunction& function);

// The current log folder + "/crash.dmp".
std::wstring GetCrashDumpPath();

} // namespace vux
