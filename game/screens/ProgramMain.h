#pragma once
// The whole program behind main: command line, framework start, one guarded game run, tear-down.

#include "runtime/engine/RuntimePlatform.h"

namespace Tidewell {

// What main does; tests call it in-process with a headless platform.
// Returns the process's exit status (0 whenever it returns).
int RunProgram(int argc, const char* const* argv, vux::RuntimePlatform platform = {});

} // namespace Tidewell
