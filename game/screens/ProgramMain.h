#pragma once
// The whole program behind main: command line, framework start, one guarded game run, tear-down.

#include "runtime/engine/RuntimePlatform.h"

namespace Tidewell {

// The exit status of a run that an error ended (shown in a message box).
inline constexpr int kExitAfterError = 1;

// What main does; tests call it in-process with a headless platform.
// Returns the process's exit status: 0 after an orderly end, kExitAfterError
// when an error ended the run.
int RunProgram(int argc, const char* const* argv, vux::RuntimePlatform platform = {});

} // namespace Tidewell
